#include "backends/qt_printing/cups_job.h"

#include <cups/cups.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>

namespace rt::cups {
namespace {

using Clock = std::chrono::steady_clock;

// How often a wait on the service looks whether it should end.
constexpr double kLookSeconds = 0.1;

enum class GaveUp { No, Time, Stopped };

// The waits of one submission. libcups calls KeepWaiting whenever the
// service has said nothing for kLookSeconds; each step of the exchange
// starts the clock again.
struct Waits {
    const std::atomic<Stop>& stop;
    int answer_ms;
    Clock::time_point deadline{};
    GaveUp gave_up = GaveUp::No;

    void next_step() { deadline = Clock::now() + std::chrono::milliseconds(answer_ms); }
};

int KeepWaiting(http_t* /*http*/, void* data)
{
    Waits& waits = *static_cast<Waits*>(data);
    if (waits.stop.load() != Stop::No) waits.gave_up = GaveUp::Stopped;
    else if (Clock::now() >= waits.deadline) waits.gave_up = GaveUp::Time;
    return waits.gave_up == GaveUp::No ? 1 : 0;
}

// A program with windows cannot answer a password prompt on a terminal.
const char* NoPassword(const char* /*prompt*/, http_t* /*http*/, const char* /*method*/, const char* /*resource*/,
                       void* /*data*/)
{
    return nullptr;
}

struct Connection {
    http_t* http = nullptr;
    ~Connection()
    {
        if (http) httpClose(http);
    }
};

struct Destination {
    cups_dest_t* dest = nullptr;
    ~Destination()
    {
        if (dest) cupsFreeDests(1, dest);
    }
};

struct Options {
    int count = 0;
    cups_option_t* list = nullptr;
    ~Options() { cupsFreeOptions(count, list); }
    void add(const char* name, const char* value) { count = cupsAddOption(name, value, count, &list); }
};

std::string Sentence(std::string text)
{
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    return text + ".";
}

// Why a step did not get its answer: the wait ended, or the service said why.
std::string WhyNoAnswer(const Waits& waits, const std::string& answered)
{
    switch (waits.gave_up) {
    case GaveUp::Time:
        return "The print service (CUPS) did not answer within " + std::to_string(waits.answer_ms / 1000) +
               " seconds.";
    case GaveUp::Stopped:
        return waits.stop.load() == Stop::UserCancelled ? "Printing was cancelled."
                                                        : "Printing was stopped because the program is closing.";
    case GaveUp::No: break;
    }
    return answered;
}

bool Accepted(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// Cancels job `job_id` of `printer`, waiting at most `answer_ms` for the
// service: the connection of the submission stands in the middle of a
// request that was given up.
void CancelOnNewConnection(const std::string& server, const std::string& printer, int job_id, int answer_ms)
{
    const std::atomic<Stop> go_on{Stop::No};
    Waits waits{go_on, answer_ms};
    Connection connection;
    connection.http =
        httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, answer_ms, nullptr);
    if (!connection.http) return;
    httpSetTimeout(connection.http, kLookSeconds, KeepWaiting, &waits);
    waits.next_step();
    cupsCancelJob2(connection.http, printer.c_str(), job_id, 0);
}

} // namespace

bool SubmitToDefaultPrinter(const Job& job, const std::atomic<Stop>& stop, std::string& error)
{
    cupsSetPasswordCB2(NoPassword, nullptr); // for this thread
    Waits waits{stop, job.answer_ms};
    if (stop.load() != Stop::No) {
        waits.gave_up = GaveUp::Stopped;
        error = WhyNoAnswer(waits, {});
        return false;
    }

    const std::string server = cupsServer();
    Connection connection;
    connection.http =
        httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, job.answer_ms, nullptr);
    if (!connection.http) {
        error = "The print service (CUPS) is not running, or cannot be reached at " + server + ".";
        return false;
    }
    http_t* http = connection.http;
    httpSetTimeout(http, kLookSeconds, KeepWaiting, &waits);

    waits.next_step();
    Destination printer;
    printer.dest = cupsGetNamedDest(http, nullptr, nullptr);
    if (!printer.dest) {
        const ipp_status_t status = cupsLastError();
        error = WhyNoAnswer(waits, Accepted(status) || status == IPP_STATUS_ERROR_NOT_FOUND
                                       ? "There is no default printer: no printer is set up as the default."
                                       : "The print service (CUPS) cannot tell the default printer: " +
                                             Sentence(cupsLastErrorString()));
        return false;
    }
    const std::string name = printer.dest->name;
    const std::string quoted = "\"" + name + "\"";

    Options options;
    if (!job.media.empty()) options.add("media", job.media.c_str());
    if (job.landscape) options.add("landscape", "");

    waits.next_step();
    const int job_id = cupsCreateJob(http, name.c_str(), job.title.c_str(), options.count, options.list);
    if (job_id <= 0) {
        const ipp_status_t status = cupsLastError();
        error = WhyNoAnswer(waits, status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS
                                       ? "The printer " + quoted + " is not accepting jobs."
                                       : "The printer " + quoted + " refused the job: " +
                                             Sentence(cupsLastErrorString()));
        return false;
    }

    waits.next_step();
    const bool started = cupsStartDocument(http, name.c_str(), job_id, job.title.c_str(), CUPS_FORMAT_PDF, 1) ==
                         HTTP_STATUS_CONTINUE;
    bool sent = started;
    constexpr std::size_t kChunk = 64 * 1024;
    for (std::size_t at = 0; sent && at < job.document.size(); at += kChunk) {
        waits.next_step();
        const std::size_t length = std::min(kChunk, job.document.size() - at);
        sent = cupsWriteRequestData(http, job.document.data() + at, length) == HTTP_STATUS_CONTINUE;
    }
    // The service's answer to the document, read even after a failed write.
    ipp_status_t finished = IPP_STATUS_ERROR_INTERNAL;
    if (started) {
        waits.next_step();
        finished = cupsFinishDocument(http, name.c_str());
    }
    if (sent && Accepted(finished)) return true;

    error = WhyNoAnswer(waits, "The report could not be handed to the printer " + quoted + ": " +
                                   Sentence(cupsLastErrorString()));
    // The job must not wait in the queue for a document that never came.
    if (waits.gave_up == GaveUp::No) {
        waits.next_step();
        cupsCancelJob2(http, name.c_str(), job_id, 0);
    } else if (stop.load() == Stop::UserCancelled) {
        CancelOnNewConnection(server, name, job_id, job.answer_ms);
    }
    return false;
}

} // namespace rt::cups
