/*
 * Sends log lines to the registered sinks, or to standard error when there are none. One
 * process-wide table holds the sinks by id; Write reads it while AddSink and RemoveSink change it.
 * LogCapture is a sink that stores lines from its construction to its destruction.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <map>

namespace engine {

namespace {
struct SinkTable {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
};
// Built on first use, so logging also works during static initialization.
SinkTable& Table() {
    static SinkTable table;
    return table;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, const std::string& line) {
    SinkTable& table = Table();
    if (table.sinks.empty()) {
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.c_str());
        return;
    }
    // A sink may add or remove sinks; iterate over a snapshot of the ids.
    std::vector<int> ids;
    for (auto& [id, sink] : table.sinks) ids.push_back(id);
    for (int id : ids) {
        // Looked up again because an earlier sink may have removed this one. A sink added during
        // the loop first sees the next line.
        auto it = table.sinks.find(id);
        if (it != table.sinks.end()) it->second(level, line);
    }
}

int Log::AddSink(Sink sink) {
    SinkTable& table = Table();
    int id = table.nextId++;
    table.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) { Table().sinks.erase(id); }

LogCapture::LogCapture() {
    // The sink holds `this`, so the destructor has to remove it before the object goes.
    sinkId = Log::AddSink([this](LogLevel level, const std::string& text) { lines.push_back({level, text}); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId); }

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

// Counts matching lines, not occurrences: a line holding the text twice adds one.
int LogCapture::Count(const std::string& text) const {
    int count = 0;
    for (const LogLine& line : lines)
        if (line.text.find(text) != std::string::npos) ++count;
    return count;
}

int LogCapture::Count(LogLevel level) const {
    int count = 0;
    for (const LogLine& line : lines)
        if (line.level == level) ++count;
    return count;
}

}  // namespace engine
