#pragma once
// Hands a finished PDF document to the default printer of the CUPS print
// service with the CUPS API, and reports what the service answered: no
// service, no answer in time, no default printer, a job the printer refused
// or a submission that failed. Every wait on the service is bounded. No Qt:
// it runs on a thread of its own (see print_targets.cpp), and the thread
// that waits for it may cancel it.

#include <atomic>
#include <string>

namespace rt::cups {

struct Job {
    std::string document;  // the PDF document, whole
    std::string title;     // the job's title in the print queue
    std::string media;     // "A4", as the PDF's page size is called
    bool landscape = false;
    int answer_ms = 5000;  // the longest wait for an answer, at each step
};

// Why the thread that waits for a submission stops it.
enum class Stop { No, ProgramClosing, UserCancelled };

// Submits `job` to the default printer. True when the printer accepted the
// job; false with the reason in `error` otherwise. `stop` set from another
// thread ends the wait for the service within about a second; the job is
// then not printed ("Printing was stopped because the program is closing.",
// "Printing was cancelled."). When the user cancelled, a job the service
// already holds is cancelled there, waiting at most job.answer_ms for that.
// Never asks for a password: a job that needs one is refused.
bool SubmitToDefaultPrinter(const Job& job, const std::atomic<Stop>& stop, std::string& error);

} // namespace rt::cups
