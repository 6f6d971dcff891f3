// Reading reports ahead on a second thread: every record in order whatever the batches, reports queued
// together or one after another, a reading given up halfway, and a stream that fails.
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fleet/read_ahead.h"
#include "tests/fleet/fleet_reports.h"

namespace {

// The records are named "App 0", "App 1" and so on, the same names namesUpTo(apps) gives, so a
// lost, doubled or swapped record shows up when the two lists are compared.
std::string reportOf(const std::string& machine, int apps)
{
    std::vector<nlohmann::json> records;
    for (int i = 0; i < apps; ++i) {
        records.push_back(FleetReports::app("App " + std::to_string(i), "1", "com.app" + std::to_string(i),
                                            "Universal"));
    }
    return FleetReports::report(machine, "2025-01-01T00:00:00Z", records);
}

// The names of the records read, and the reader's result.
std::vector<std::string> readAll(ReadAhead& reading, std::istream& in, std::variant<ReadReport, std::string>& result)
{
    reading.start(in);
    std::vector<std::string> names;
    std::vector<AppResult> batch;
    // next has to replace what is in `batch`: records left from the call before would be listed
    // twice here. Batch sizes are not looked at, so only the order of the records across batches
    // counts.
    while (reading.next(batch)) {
        for (const AppResult& app : batch) {
            names.push_back(app.name);
        }
    }
    // Asked only once next has returned false. The names already gathered stay valid even if the
    // result turns out to be a problem text.
    result = reading.result();
    return names;
}

std::vector<std::string> namesUpTo(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("App " + std::to_string(i));
    }
    return names;
}

// A stream whose bytes cannot be read at all.
class FailingBuffer final : public std::streambuf {
protected:
    // This buffer never sets up characters to read, so the very first read ends up here and
    // throws.
    int_type underflow() override { throw std::runtime_error("the disk went away"); }
};

TEST(ReadAhead, ReportsOneAfterAnotherOnOneThread)
{
    const std::string whole = reportOf("M1", 3000); // many times what the queue holds
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> names;
        std::string problem; // empty: read
    };
    // The last text ends just before the name "App 200": records 0 to 199 are whole and record 200
    // is broken off, so 200 names come out first and the problem follows in the result.
    const Case cases[] = {
        {"more records than the queue holds", whole, namesUpTo(3000), ""},
        {"no records", reportOf("M2", 0), {}, ""},
        {"one record", reportOf("M3", 1), namesUpTo(1), ""},
        {"cut short after some records: those were handed over",
         whole.substr(0, whole.find("\"App 200\"")), namesUpTo(200), "not JSON, or cut short"},
    };
    // One object serves all the cases, so those after the first also show that a finished reading
    // leaves nothing behind for the next.
    ReadAhead reading;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::istringstream in(test.text);
        std::variant<ReadReport, std::string> result;
        EXPECT_EQ(readAll(reading, in, result), test.names);
        if (test.problem.empty()) {
            // The streamed message is evaluated only if the assertion fails. That is why std::get
            // for the text does not throw here while the variant holds a ReadReport.
            ASSERT_TRUE(std::holds_alternative<ReadReport>(result)) << std::get<std::string>(result);
            EXPECT_TRUE(std::get<ReadReport>(result).origin.has_value());
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(result));
            EXPECT_NE(std::get<std::string>(result).find(test.problem), std::string::npos) << std::get<std::string>(result);
        }
    }
}

TEST(ReadAhead, ReportsQueuedTogetherComeOutOneAfterAnother)
{
    ReadAhead reading;
    std::istringstream first(reportOf("M1", 2000));
    std::istringstream second(reportOf("M2", 0));
    std::istringstream third(reportOf("M3", 70));
    // All three are started before a record is taken. The streams are named variables because the
    // reading still uses them after start has returned.
    for (std::istringstream* in : {&first, &second, &third}) {
        reading.start(*in);
    }
    for (const auto& [machine, records] : {std::pair{"M1", 2000}, std::pair{"M2", 0}, std::pair{"M3", 70}}) {
        SCOPED_TRACE(machine);
        std::vector<std::string> names;
        std::vector<AppResult> batch;
        // False from next ends one report, not the whole queue; the following round carries on
        // with the next report. For M2 the first call already returns false, leaving the list of
        // names empty.
        while (reading.next(batch)) {
            for (const AppResult& app : batch) {
                names.push_back(app.name);
            }
        }
        EXPECT_EQ(names, namesUpTo(records));
        const auto result = reading.result();
        ASSERT_TRUE(std::holds_alternative<ReadReport>(result));
        // The machine name ties the result to its own report. Without it, a result handed out one
        // report too early or too late could go unnoticed, above all around M2, which has no
        // records.
        EXPECT_EQ(std::get<ReadReport>(result).origin->machine.name, machine);
    }
}

TEST(ReadAhead, AReadingGivenUpLetsGoAndTheNextOneReadsWhole)
{
    ReadAhead reading;
    std::istringstream first(reportOf("M1", 5000));
    std::istringstream queued(reportOf("M9", 5));
    reading.start(first);
    reading.start(queued);
    std::vector<AppResult> batch;
    // Taking one batch makes sure the first report is really being read before stop is called,
    // while most of its 5000 records are still to come.
    ASSERT_TRUE(reading.next(batch));
    EXPECT_EQ(batch.front().name, "App 0");
    reading.stop(); // the reading waits with a full queue; it has to notice, or this never returns
    // Both positions are asked only after stop has returned, as the reading thread must have let
    // go of the streams by then.
    EXPECT_LT(first.tellg(), std::streampos(first.str().size())) << "it read on to the end";
    EXPECT_EQ(queued.tellg(), std::streampos(0)) << "it began a report given up before its turn";

    // The object has to be usable again after stop. Names that begin at "App 0" and the machine M2
    // show that neither M1 nor the queued M9 gets in between.
    std::istringstream second(reportOf("M2", 100));
    std::variant<ReadReport, std::string> result;
    EXPECT_EQ(readAll(reading, second, result), namesUpTo(100)) << "nothing of the first report is left over";
    ASSERT_TRUE(std::holds_alternative<ReadReport>(result));
    EXPECT_EQ(std::get<ReadReport>(result).origin->machine.name, "M2");
}

TEST(ReadAhead, GoneWhileReadingWaitsForTheReading)
{
    // Declared outside the block so that the stream outlives the reader and its position can still
    // be asked afterwards.
    std::istringstream in(reportOf("M1", 5000));
    {
        ReadAhead reading;
        reading.start(in);
    } // the reading waits with a full queue: it has to notice, or this never returns
    EXPECT_LT(in.tellg(), std::streampos(in.str().size())) << "it read on to the end";
}

TEST(ReadAhead, WhatTheReadingThrowsReachesTheOwner)
{
    ReadAhead reading;
    FailingBuffer failing;
    std::istream in(&failing);
    // By default an istream swallows what its buffer throws and only sets badbit. With badbit in
    // the mask, its input functions pass the exception on.
    in.exceptions(std::ios::badbit);
    reading.start(in);
    std::vector<AppResult> batch;
    // A failed reading looks like an ordinary end at this point; the exception comes out of
    // result, on the calling thread.
    EXPECT_FALSE(reading.next(batch));
    EXPECT_THROW(reading.result(), std::exception);

    // A failure must not stick to the object: the next report started on it is read whole.
    std::istringstream good(reportOf("M2", 3));
    std::variant<ReadReport, std::string> result;
    EXPECT_EQ(readAll(reading, good, result), namesUpTo(3));
}

} // namespace
