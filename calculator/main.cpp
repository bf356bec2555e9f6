#include <cstdio>

int main()
{
    std::puts("The calculator window is not available yet.");
    return 1;
}
