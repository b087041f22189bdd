#pragma once
// Helpers for the configuration-editor tests: readable result kinds and independent parsers run as processes.
#include "app/hooks/HookEditing.h"

#include <QProcess>
#include <QStringList>

#include <ostream>
#include <string>

namespace vo {

inline const char* kindName(HookEditResult::Kind kind) {
    switch (kind) {
    case HookEditResult::Kind::unchanged: return "unchanged";
    case HookEditResult::Kind::updated: return "updated";
    case HookEditResult::Kind::malformed: return "malformed";
    case HookEditResult::Kind::conflict: return "conflict";
    case HookEditResult::Kind::deleteFile: return "deleteFile";
    }
    return "?";
}

inline void PrintTo(const HookEditResult& r, std::ostream* os) { *os << kindName(r.kind) << "(\n" << r.text << ")"; }

} // namespace vo

namespace vo::test {

struct ProcessOutput {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program with `input` on standard input; waits at most 20 s.
inline ProcessOutput runProcess(const QString& program, const QStringList& args, const std::string& input = {},
                                const QStringList& extraEnvironment = {}) {
    QProcess process;
    if (!extraEnvironment.isEmpty()) {
        auto env = QProcessEnvironment::systemEnvironment();
        for (const auto& item : extraEnvironment) {
            const auto eq = item.indexOf('=');
            env.insert(item.left(eq), item.mid(eq + 1));
        }
        process.setProcessEnvironment(env);
    }
    process.start(program, args);
    if (!process.waitForStarted(10000)) return {};
    process.write(input.data(), qint64(input.size()));
    process.closeWriteChannel();
    process.waitForFinished(20000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

// Debian's own Python, which carries tomllib and PyYAML.
inline constexpr const char* kPython = "/usr/bin/python3";
inline constexpr const char* kNode = "/usr/bin/node";

// Parses the text as JSON with Python and prints it back canonical (sorted keys, compact); exit 0 on success.
inline ProcessOutput pythonJSON(const std::string& text) {
    return runProcess(kPython,
                      {"-c", "import json,sys; d=json.loads(sys.stdin.read()); "
                             "print(json.dumps(d, sort_keys=True, separators=(',',':'), ensure_ascii=False))"},
                      text);
}

// Parses TOML with tomllib and prints the document as canonical JSON.
inline ProcessOutput pythonTOML(const std::string& text) {
    return runProcess(kPython,
                      {"-c", "import json,sys,tomllib; d=tomllib.loads(sys.stdin.read()); "
                             "print(json.dumps(d, sort_keys=True, separators=(',',':'), ensure_ascii=False, "
                             "default=str))"},
                      text);
}

// Parses YAML with PyYAML's safe loader and prints the document as canonical JSON.
inline ProcessOutput pythonYAML(const std::string& text) {
    return runProcess(kPython,
                      {"-c", "import json,sys,yaml; d=yaml.safe_load(sys.stdin.read()); "
                             "print(json.dumps(d, sort_keys=True, separators=(',',':'), ensure_ascii=False, "
                             "default=str))"},
                      text);
}

} // namespace vo::test
