// Checks the codec against .NET's own BinaryFormatter (Mono): .NET reads
// what we write, we read what .NET writes, and for lists grown by Add we
// write the very bytes .NET writes. Skipped when mcs or mono is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/nrbf/NrbfReader.h"
#include "engine/nrbf/NrbfWriter.h"
#include "tests/engine/nrbf/StreamBuilder.h"

namespace engine::nrbf {
namespace {

namespace fs = std::filesystem;
using test::SaveRecord;

// Wraps the text in single quotes so that the shell passes it on as one literal argument. A quote
// cannot be escaped inside single quotes, so each one closes the string, adds an escaped quote and
// reopens it: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs a shell command; returns its exit status and, in `output`, what it
// printed on stdout and stderr.
int RunShell(const std::string& command, std::string& output) {
    // Cleared up front, so the caller sees the text of this command alone, and an empty string
    // when popen fails.
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    // A failed popen gives -1, which callers treat like a failing command because they test only
    // against 0.
    if (pipe == nullptr) return -1;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    // pclose yields the wait status, not the bare exit code: exit code 1 typically comes back as
    // 256. Compare the result with 0 and nothing finer.
    return pclose(pipe);
}

// Relies on the shell's own "command -v", which exits with 0 when it can resolve the name. The
// tool name goes in unquoted, so pass plain names only.
bool OnPath(const char* tool) {
    std::string ignored;
    return RunShell(std::string("command -v ") + tool, ignored) == 0;
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty vector, not as an error, so a missing sample
    // shows up later as a failed read or comparison.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const fs::path& path) {
    // Binary mode keeps the line ends as they are on disk, since the text is compared exactly with
    // Dump. A missing file gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The peer's dump format (NrbfPeer.cs): one line per fact, strings as
// "s:" and their bytes in hex.
std::string StringText(const std::optional<std::string>& text) {
    // An absent string prints as "null" and an empty one as "s:", so the two stay distinct in the
    // dump.
    if (!text) return "null";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "s:";
    // The bytes are taken as unsigned so that values from 0x80 up shift to an index of 8 to 15 and
    // not to a negative one. "Hi" becomes "s:4869".
    for (unsigned char byte : *text) {
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    return out;
}

// Puts the count first and then each item after a space, so {"x", "y"} becomes "list 2 s:78 s:79"
// and an empty list is "list 0".
std::string ListText(const StringList& list) {
    std::string out = "list " + std::to_string(list.items.size());
    for (const auto& item : list.items) {
        out += ' ';
        out += StringText(item);
    }
    return out;
}

std::string ValueText(const Value& value) {
    if (std::holds_alternative<Null>(value)) return "null";
    if (const auto* number = std::get_if<std::int32_t>(&value)) return "int32 " + std::to_string(*number);
    if (const auto* number = std::get_if<std::int64_t>(&value)) return "int64 " + std::to_string(*number);
    if (const auto* text = std::get_if<std::string>(&value)) return "string " + StringText(*text);
    // The list is what remains after the tests above. An alternative added to Value would make
    // std::get throw here until it has a line of its own.
    return ListText(std::get<StringList>(value));
}

// Members are printed in the order they are stored, so a comparison of two dumps also checks
// member order. Each dump ends in a newline, which lets several be joined.
std::string Dump(const Root& root) {
    if (const auto* list = std::get_if<StringList>(&root)) return ListText(*list) + "\n";
    if (const auto* text = std::get_if<std::string>(&root)) return "string " + StringText(*text) + "\n";
    const auto& record = std::get<ClassValue>(root);
    std::string out = "class " + record.className + "\n";
    for (const Member& member : record.members) out += "member " + member.name + " " + ValueText(member.value) + "\n";
    return out;
}

class NrbfPeerTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, because compiling the peer is slow. It only records
    // problems: skipReason for a missing tool or path, setupError for a real failure. SetUp then
    // reports them for each test.
    static void SetUpTestSuite() {
#ifndef TAPQUEST_SOURCE_DIR
        skipReason = "TAPQUEST_SOURCE_DIR is not defined, so the C# peer sources cannot be found";
        return;
#else
        if (!OnPath("mcs") || !OnPath("mono")) {
            skipReason = "mcs and mono are needed on PATH to run the .NET peer";
            return;
        }
        std::string pattern = (fs::temp_directory_path() / "tapquest-nrbf-peer-XXXXXX").string();
        // mkdtemp replaces the six trailing X characters in place, so it needs the writable buffer
        // of pattern, which holds the real path afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            setupError = "cannot create a temporary directory from " + pattern;
            return;
        }
        // Set only once the directory exists, so that TearDownTestSuite has nothing to delete on
        // the earlier returns.
        dir = pattern;
        const fs::path sources = fs::path(TAPQUEST_SOURCE_DIR) / "tests" / "engine" / "nrbf" / "peer";
        std::string output;
        // The assembly's name is the library name the writer puts into the
        // stream, so .NET resolves our class records to this record type.
        const std::string library = "mcs -nologo -target:library -out:" + ShellQuote((dir / "tapquest.dll").string()) +
                                    " " + ShellQuote((sources / "GameSaveData.cs").string());
        const std::string program = "mcs -nologo -r:" + ShellQuote((dir / "tapquest.dll").string()) +
                                    " -out:" + ShellQuote((dir / "NrbfPeer.exe").string()) + " " +
                                    ShellQuote((sources / "NrbfPeer.cs").string());
        // The library has to be built first because the program references it. If it fails, the
        // second command is not run, and output still holds the first one's messages.
        if (RunShell(library, output) != 0 || RunShell(program, output) != 0) setupError = "compiling the C# peer failed:\n" + output;
#endif
    }

    static void TearDownTestSuite() {
        if (!dir.empty()) {
            std::error_code ignored;
            // The error_code overload reports a failed removal through its argument and does not
            // throw, so leftovers in the temporary directory do not fail the suite.
            fs::remove_all(dir, ignored);
        }
    }

    void SetUp() override {
        // Both this skip and the fatal assertion below return from SetUp and keep the test body
        // from running without a peer.
        if (!skipReason.empty()) GTEST_SKIP() << skipReason;
        ASSERT_TRUE(setupError.empty()) << setupError;
    }

    // Runs the peer with these arguments; fails the test if it does not exit 0.
    static std::string Peer(const std::string& arguments) {
        std::string output;
        const int status = RunShell("mono " + ShellQuote((dir / "NrbfPeer.exe").string()) + " " + arguments, output);
        // A non-fatal check, so the caller still gets the output and carries on. Callers must
        // quote paths in the arguments themselves.
        EXPECT_EQ(status, 0) << output;
        return output;
    }

    // One stream written by the peer. The name is the stem of its .bin and .txt files, and
    // standard marks those whose bytes our writer must reproduce.
    struct Sample {
        std::string name;
        bool standard;
    };

    // Has the peer write its sample streams into a fresh folder.
    static std::vector<Sample> PeerSamples(const fs::path& folder) {
        fs::create_directories(folder);
        Peer("write " + ShellQuote(folder.string()));
        std::vector<Sample> samples;
        // cases.txt holds pairs of words, a name and a kind, so neither may contain spaces. If the
        // peer wrote no such file the result is empty, which callers must check for.
        std::istringstream lines(ReadText(folder / "cases.txt"));
        std::string name;
        std::string kind;
        while (lines >> name >> kind) samples.push_back({name, kind == "standard"});
        return samples;
    }

    // These three are static because SetUpTestSuite fills them once for all tests of the suite. An
    // empty string in either of the other two means no problem was found.
    static inline fs::path dir;
    static inline std::string skipReason;
    static inline std::string setupError;
};

TEST_F(NrbfPeerTest, DotNetReadsWhatWeWrite) {
    StringList many;
    for (int i = 0; i < 513; ++i) many.items.emplace_back("event_" + std::to_string(i));
    // The lowest Int32 is spelled as -2147483647 - 1 because 2147483648 does not fit an int, so
    // negating it would not give an int constant.
    const std::vector<std::pair<std::string, Root>> cases = {
        {"empty", SaveRecord({}, {})},
        {"filled", SaveRecord(StringList{{"door_open", "lever_pulled"}}, StringList{{"key"}}, std::string("Cellar"), 3)},
        {"sharedStrings", SaveRecord(StringList{{"same", "other", "same"}}, StringList{{"same"}}, std::string("same"))},
        {"longAndNonAscii", SaveRecord(StringList{{std::string(300, 'x'), "Z\xC3\xBCrich", "\xF0\x9F\x98\x80"}},
                                       StringList{{"", "line\nbreak"}}, std::string(200, 'y'))},
        {"manyStrings", SaveRecord(many, StringList{{"a"}})},
        {"nullEntriesAndExtremes", SaveRecord(StringList{{std::nullopt, "a", std::nullopt}}, StringList{}, Null{},
                                              -2147483647 - 1, std::int64_t{9223372036854775807})},
        {"loneList", StringList{{"x", "y"}}},
    };
    // All files go to the peer in a single run, which starts mono once. The expected text is built
    // in the same loop, so its blocks follow the order of the arguments.
    std::string files;
    std::string expected;
    for (const auto& [name, root] : cases) {
        const fs::path file = dir / ("ours-" + name + ".bin");
        WriteFile(file, std::holds_alternative<ClassValue>(root) ? NrbfWriter().Write(std::get<ClassValue>(root))
                                                                 : NrbfWriter().Write(std::get<StringList>(root)));
        files += " " + ShellQuote(file.string());
        expected += "file " + file.filename().string() + "\n" + Dump(root);
    }

    EXPECT_EQ(Peer("dump" + files), expected);
}

TEST_F(NrbfPeerTest, WeReadWhatDotNetWrites) {
    const fs::path folder = dir / "theirs-read";
    const std::vector<Sample> samples = PeerSamples(folder);
    // Without this check a peer that wrote no samples would let the loop below pass without
    // testing anything.
    ASSERT_FALSE(samples.empty());
    const NrbfReader reader(test::SaveRecordOptions());
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.name);
        Result<Root> root = reader.Read(ReadFile(folder / (sample.name + ".bin")));
        ASSERT_TRUE(root) << root.Message();
        EXPECT_EQ(Dump(*root), ReadText(folder / (sample.name + ".txt")));
    }
}

TEST_F(NrbfPeerTest, WeWriteTheBytesDotNetWritesForListsGrownByAdd) {
    const fs::path folder = dir / "theirs-bytes";
    const NrbfReader reader(test::SaveRecordOptions());
    int compared = 0;
    for (const Sample& sample : PeerSamples(folder)) {
        // Samples of other kinds are valid streams, but their bytes are not expected to match
        // ours.
        if (!sample.standard) continue;
        SCOPED_TRACE(sample.name);
        const std::vector<std::uint8_t> theirs = ReadFile(folder / (sample.name + ".bin"));
        // Reading the peer's stream and writing the result again gives our bytes for the same
        // graph, so no copy of the sample data is needed on this side.
        Result<Root> root = reader.Read(theirs);
        ASSERT_TRUE(root) << root.Message();
        const std::vector<std::uint8_t> ours = std::holds_alternative<ClassValue>(*root)
                                                   ? NrbfWriter().Write(std::get<ClassValue>(*root))
                                                   : NrbfWriter().Write(std::get<StringList>(*root));
        EXPECT_EQ(ours, theirs);
        ++compared;
    }
    // Guards against a pass in which no sample was marked standard and nothing was compared.
    EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace engine::nrbf
