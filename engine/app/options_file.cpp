#include "engine/app/options_file.h"

#include "engine/core/file_read.h"
#include "engine/core/reflect.h"
#include "engine/data/json_file.h"

namespace vorgo {

void applyOptionsText(const std::string& text, const std::string& label, RuntimeSettings& settings,
                      std::vector<std::string>& problems) {
    LoadError e;
    auto j = parseJsonText(text, label, e);
    if (!j || !j->is_object()) {
        problems.push_back("ignoring " + label + ": " + (j ? std::string("expected a JSON object") : e.reason));
        return;
    }
    for (auto it = j->begin(); it != j->end(); ++it) {
        bool* target = it.key() == "debugKeys" ? &settings.debugKeys : it.key() == "ads" ? &settings.adsEnabled : nullptr;
        if (!target)
            problems.push_back(label + ": field '" + it.key() + "': unknown option, ignored");
        else if (!it.value().is_boolean())
            problems.push_back(label + ": field '" + it.key() + "': expected true or false, got " +
                               describeJson(it.value()) + "; ignored");
        else
            *target = it.value().get<bool>();
    }
}

void readOptionsFile(const std::filesystem::path& dataDir, RuntimeSettings& settings, std::vector<std::string>& problems) {
    std::filesystem::path file = dataDir / "options.json";
    FileRead read = readRegularFile(file, 1 << 20);
    if (read.status == FileRead::Status::Missing) return;
    if (read.status != FileRead::Status::Read) {
        problems.push_back("ignoring " + file.string() + ": " + read.error);
        return;
    }
    applyOptionsText(read.bytes, file.string(), settings, problems);
}

} // namespace vorgo
