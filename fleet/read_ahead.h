// `ReadAhead`: reports read on a thread of its own while the thread that owns it stores what was read, so that
// parsing and writing share the machine's cores instead of taking turns. One report at a time: the next one
// starts once the last one's result was taken, and is read while the owner finishes storing the last one. Its
// records pass in small batches through a short queue, so memory stays bounded whatever the report's size.
// The thread lives as long as this object: starting one per report costs a good part of what reading ahead
// gains. Called from one thread, the owner's.
#pragma once

#include <condition_variable>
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

    // Starts reading `in`, which is the reading thread's until `result` returned or `stop` did.
    void start(std::istream& in);
    // The next records of the report, in its order, in place of those `batch` held; false once there are no
    // more.
    bool next(std::vector<AppResult>& batch);
    // Once `next` returned false: what `ReportReader::read` returned, every record having been handed over;
    // rethrows what the reading threw instead.
    std::variant<ReadReport, std::string> result();
    // Ends the reading early, if one is going: it stops at its next batch, and this waits until it has let go
    // of its stream.
    void stop();

private:
    void work();
    void readOne(std::istream& in);
    void hand(std::vector<AppResult>& batch);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::istream* m_in = nullptr; // the report given to read, until its result was taken
    std::deque<std::vector<AppResult>> m_batches;
    std::vector<std::vector<AppResult>> m_spent; // taken and done with: the reading reuses them
    std::optional<std::variant<ReadReport, std::string>> m_result;
    std::exception_ptr m_failure; // what the reading threw instead of a result
    bool m_ended = true;          // the reading of m_in ended (or none began)
    bool m_abandoned = false;     // the owner takes no more of this report's records
    bool m_closing = false;
    std::thread m_thread; // last: started once everything it uses is there
};
