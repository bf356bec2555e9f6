// recalc: reads one recalculation request per line on standard input and
// writes one answer per line (see recalc_core.h). Blank lines are skipped;
// a refused line gets an error answer and the tool goes on.

#include <iostream>
#include <string>

#include "tools/recalc/recalc_core.h"

int main()
{
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::cout << quorva::RecalcLine(line) << '\n';
    }
    return 0;
}
