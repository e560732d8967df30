/*
 * Reads options.json into the runtime settings and writes single numeric values back to it.
 * Reading is forgiving: each unusable value adds a message to the caller's list, and the setting
 * keeps the value it had. Saving rereads the file, changes one key in the parsed document and
 * swaps the result in through a temporary file, so what it saves does not depend on what was
 * applied earlier.
 */
#include "engine/app/options_file.h"

#include "engine/core/file_read.h"
#include "engine/core/reflect.h"
#include "engine/data/json_file.h"

#include <unistd.h>

#include <cstdio>

namespace vorgo {

void applyOptionsText(const std::string& text, const std::string& label, RuntimeSettings& settings,
                      std::vector<std::string>& problems) {
    LoadError e;
    auto j = parseJsonText(text, label, e);
    // A null `j` means the text did not parse, and `e` holds the reason; a parsed array or number
    // gets the other message. Either way no setting has been touched yet.
    if (!j || !j->is_object()) {
        problems.push_back("ignoring " + label + ": " + (j ? std::string("expected a JSON object") : e.reason));
        return;
    }
    for (auto it = j->begin(); it != j->end(); ++it) {
        if (it.key() == "renderScale") {
            const auto& v = it.value();
            // Both ends are allowed: 0.5 and 1 are taken, 0.4 is reported. The type test comes
            // first because get<double>() throws on a string or an object.
            if (!v.is_number() || !(v.get<double>() >= kMinRenderScale && v.get<double>() <= 1.0))
                problems.push_back(label + ": field 'renderScale': expected a number from 0.5 to 1, got " +
                                   describeJson(v) + "; ignored");
            else
                settings.renderScale = v.get<float>();
            continue;
        }
        // A null target marks an unknown key. It is reported and the loop goes on, so one misspelt
        // name does not cost the remaining options.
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
    // Having no options file is normal, so it adds no problem.
    if (read.status == FileRead::Status::Missing) return;
    if (read.status != FileRead::Status::Read) {
        problems.push_back("ignoring " + file.string() + ": " + read.error);
        return;
    }
    applyOptionsText(read.bytes, file.string(), settings, problems);
}

std::string saveOptionValue(const std::filesystem::path& dataDir, std::string_view name, double value) {
    namespace fs = std::filesystem;
    const fs::path file = dataDir / "options.json";
    // What the file says already stays as written; only this one value changes.
    nlohmann::json doc = nlohmann::json::object();
    FileRead read = readRegularFile(file, 1 << 20);
    if (read.status == FileRead::Status::Read) {
        LoadError e;
        auto j = parseJsonText(read.bytes, file.string(), e);
        // Returning before anything is written keeps a file with a typing mistake intact for its
        // owner to repair.
        if (!j || !j->is_object())
            return file.string() + " is not a JSON object; it is left as it is and '" + std::string(name) +
                   "' holds for this run only";
        doc = std::move(*j);
    } else if (read.status != FileRead::Status::Missing) {
        return "cannot read " + file.string() + ": " + read.error;
    }
    doc[std::string(name)] = value;
    const std::string text = doc.dump(2) + "\n";
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // The temporary file sits beside the real one so that the rename stays within one file system;
    // the process id keeps two running games from sharing it.
    const fs::path temp = file.string() + ".tmp" + std::to_string(::getpid());
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // `ok` comes last so that flush and fsync still run after a short write. The data must reach
    // the disk before the rename gives it the real name.
    ok = f && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0 && ok;
    if (f) std::fclose(f);
    if (ok) fs::rename(temp, file, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        return "cannot write " + file.string();
    }
    return {};
}

} // namespace vorgo
