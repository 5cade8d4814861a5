// SPDX-License-Identifier: GPL-3.0-or-later
// The zone lists without a server: the settings' zones, the bell zones file beside the bell file,
// and what a server's status answer says about a zone's stream.
#include "sound/zones/server_status.h"
#include "sound/zones/zone.h"
#include "sound/zones/zone_choices.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tintora::sound::zones {
namespace {

TEST(ZoneSettings, KeepTheGoodLinesAndNameEveryLineLeftOut) {
    const ZoneListReading reading = ParseZones("HALL\t10.0.0.5\t4953\t1705\t1000\n"
                                               "\n"
                                               "Yard-2\tsnap.school.lan\t4954\t1705\t400\n"
                                               "HALL\t10.0.0.6\t4953\t1705\t1000\n"
                                               "bad name\t10.0.0.5\t4955\t1705\t1000\n"
                                               "GYM\t10.0.0.5\t70000\t1705\t1000\n"
                                               "POOL\t10.0.0.5\t4956\t1705\t5000\n"
                                               "ROOF\t10.0.0.5\t4957\n"
                                               "ATTIC\t10.0.0.5\t49x7\t1705\t1000\n");
    ASSERT_EQ(reading.zones.size(), 2u);
    EXPECT_EQ(reading.zones[0], (Zone{"HALL", "10.0.0.5", 4953, 1705, 1000}));
    EXPECT_EQ(reading.zones[1].name, "Yard-2");
    ASSERT_EQ(reading.problems.size(), 6u);
    EXPECT_EQ(reading.problems[0], "Zones setting, line 4 left out: zone HALL is there twice");
    EXPECT_NE(reading.problems[1].find("line 5"), std::string::npos);
    EXPECT_NE(reading.problems[2].find("a port is a number"), std::string::npos);
    EXPECT_NE(reading.problems[3].find("the buffer is 20 to 4000 ms"), std::string::npos);
    // ZonesText writes the zones back as text that parses to the same list.
    EXPECT_EQ(ParseZones(ZonesText(reading.zones)).zones, reading.zones);
}

TEST(BellZonesFile, ReadsWhatItWroteBesideTheBellFile) {
    test::TempFolder folder;
    // The zones file is named after the bell file with ".zones" appended. A missing file yields no
    // bells and no problems.
    const std::string path = ZoneChoicesPath(folder / "tnfile.ini");
    EXPECT_EQ(path, folder / "tnfile.ini.zones");
    EXPECT_TRUE(ReadZoneChoices(path).bells.empty()) << "a missing file chooses no zones";
    EXPECT_TRUE(ReadZoneChoices(path).problems.empty());

    std::vector<BellZones> bells;
    // A bell name that holds a tab and a backslash must read back equal, so these characters
    // survive writing and reading.
    SetZonesOfBell(bells, "Lunch\tbreak \\ end", {"HALL", "YARD"});
    SetZonesOfBell(bells, "Start", {"HALL"});
    ASSERT_EQ(WriteZoneChoices(path, bells), 0);
    const ZoneChoicesReading reading = ReadZoneChoices(path);
    EXPECT_TRUE(reading.problems.empty());
    EXPECT_EQ(reading.bells, bells);
    EXPECT_EQ(ZonesOfBell(reading.bells, "Lunch\tbreak \\ end"),
              (std::vector<std::string>{"HALL", "YARD"}));
    EXPECT_TRUE(ZonesOfBell(reading.bells, "Other").empty());

    // Setting an empty zone list removes the bell's entry, leaving only "Lunch…" of the two.
    SetZonesOfBell(bells, "Start", {});
    EXPECT_EQ(bells.size(), 1u) << "no zones removes the bell's entry";
}

TEST(BellZonesFile, DamageIsReportedAndKeptBeforeItIsWrittenAnew) {
    test::TempFolder folder;
    const std::string path = folder / "tnfile.ini.zones";
    const std::string damaged = "Tintora bell zones 1\nStart\tHALL\nno zones here\nEnd\tYARD\n";
    std::ofstream(path) << damaged;
    const ZoneChoicesReading reading = ReadZoneChoices(path);
    ASSERT_EQ(reading.problems.size(), 1u);
    EXPECT_EQ(reading.problems[0], "line 3: \"no zones here\" is not a bell's name and its zones");
    EXPECT_EQ(reading.bells.size(), 2u) << "the readable lines are kept";

    std::ofstream(folder / "other.zones") << "something else\n";
    EXPECT_EQ(ReadZoneChoices(folder / "other.zones").problems,
              (std::vector<std::string>{"line 1: this is not a list of bell zones"}));

    // Writing over a file that read with problems first keeps its old bytes as PATH.bad. The new
    // file then reads without problems.
    ASSERT_EQ(WriteZoneChoices(path, reading.bells), 0);
    std::ifstream copy(path + ".bad");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), damaged);
    EXPECT_TRUE(ReadZoneChoices(path).problems.empty());
}

TEST(ServerStatus, FindsTheZonesStreamAndSaysWhyItCannotBeUsed) {
    const Zone zone{"HALL", "127.0.0.1", 4953, 1705, 1000};
    // The reply's HALL group has three clients, two of them connected, so speakers is 2. The
    // largest latency there is 30. OTHER's 90 is not counted, so only the zone's own group
    // matters. The query fields of the HALL stream are spliced in for each case.
    const auto answer = [](const std::string& query) {
        return R"({"id":1,"jsonrpc":"2.0","result":{"server":{"groups":[
            {"stream_id":"HALL","clients":[
              {"connected":true,"config":{"latency":30}},
              {"connected":false,"config":{"latency":0}},
              {"connected":true,"config":{"latency":5}}]},
            {"stream_id":"OTHER","clients":[{"connected":true,"config":{"latency":90}}]}],
          "streams":[
            {"id":"OTHER","uri":{"scheme":"pipe","host":"","query":{}}},
            {"id":"HALL","uri":{"scheme":"tcp","host":"0.0.0.0:4953","query":{)" +
               query + R"(}}}]}}})";
    };
    const StreamReport good = ReadStreamReport(
        answer(R"("mode":"server","codec":"pcm","sampleformat":"44100:16:1","chunk_ms":"10")"),
        zone);
    EXPECT_EQ(good.problem, "");
    EXPECT_EQ(good.streamId, "HALL");
    EXPECT_EQ(good.rate, 44100);
    EXPECT_EQ(good.channels, 1);
    EXPECT_EQ(good.chunkMs, 10);
    EXPECT_EQ(good.speakers, 2);
    EXPECT_EQ(good.maxLatencyMs, 30);

    // Each case gives one reason: the codec is not pcm, the mode is client, the samples are
    // 24-bit, there are no streams, the answer is not JSON, or the uri is not an object.
    const struct {
        std::string answer;
        std::string problem;
    } refused[] = {
        {answer(R"("mode":"server","codec":"flac","sampleformat":"48000:16:2")"),
         "its stream HALL is sent as flac, not pcm (codec=pcm)"},
        {answer(R"("mode":"client","codec":"pcm","sampleformat":"48000:16:2")"),
         "its stream HALL is not a tcp source in server mode"},
        {answer(R"("mode":"server","codec":"pcm","sampleformat":"48000:24:2")"),
         "its stream HALL is not 16-bit mono or stereo (sampleformat=RATE:16:2)"},
        {R"({"result":{"server":{"streams":[]}}})", "it has no tcp source on port 4953"},
        {"HTTP/1.1 400 Bad Request", "the control port did not answer as a Snapcast server does"},
        {R"({"result":{"server":{"streams":[{"uri":7}]}}})", "it has no tcp source on port 4953"},
    };
    for (const auto& [text, problem] : refused) {
        EXPECT_EQ(ReadStreamReport(text, zone).problem, problem) << text;
    }
}

TEST(ServerStatus, AServerThatIsNotThereIsNamed) {
    // Control port 1 on loopback is expected to give no answer within 500 ms. The problem must
    // then name the host and port it tried.
    const Zone zone{"HALL", "127.0.0.1", 4953, 1, 1000};
    const StreamReport report = QueryStreamReport(zone, std::chrono::milliseconds(500));
    EXPECT_NE(report.problem.find("control port 127.0.0.1:1: "), std::string::npos)
        << report.problem;
}

} // namespace
} // namespace tintora::sound::zones
