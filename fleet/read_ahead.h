// `ReadAhead`: reports read on a thread of its own while the thread that owns it stores what was read, so that
// parsing and writing share the machine's cores instead of taking turns. Reports are read in the order they
// were queued, each after the one before, so the reading goes on into the next reports while the owner still
// stores the first. Records pass in small batches through a short queue: memory stays bounded whatever the
// reports' size. The thread lives as long as this object: starting one per report costs a good part of what
// reading ahead gains. Called from one thread, the owner's.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <istream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "inventory/app_result.h"
#include "inventory/report_reader.h"

class ReadAhead {
public:
    ReadAhead();
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete; // its thread holds on to it
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Queues `in` to be read after the reports queued before; it is the reading thread's until its `result`
    // returned or `stop` did.
    void start(std::istream& in);
    // The next records of the first report queued, in its order; false once there are no more.
    bool next(std::vector<AppResult>& batch);
    // Once `next` returned false: what `ReportReader::read` returned for the first report, every record having
    // been handed over; rethrows what the reading threw instead. The next report queued becomes the first.
    std::variant<ReadReport, std::string> result();
    // Ends every reading queued: one under way stops at its next batch, and this waits until it has let go of
    // its stream.
    void stop();

private:
    struct Report {
        std::istream* in = nullptr;
        std::deque<std::vector<AppResult>> batches;
        std::optional<std::variant<ReadReport, std::string>> result;
        std::exception_ptr failure; // what the reading threw instead of a result
        bool started = false;
        bool ended = false; // result or failure is set, or the reading was abandoned
    };

    void work();
    void readOne(Report& report);
    void hand(Report& report, std::vector<AppResult>& batch);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Report> m_reports; // queued; the first is the one the owner takes records of
    std::size_t m_batches = 0;    // queued over all reports
    std::vector<std::vector<AppResult>> m_spent; // taken and done with: the reading reuses them
    bool m_reading = false;                      // a report is being read
    bool m_abandoned = false;                    // the owner takes no more records until it queues again
    bool m_closing = false;
    std::thread m_thread; // last: started once everything it uses is there
};
