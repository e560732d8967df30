/*
 * Builds the settings from a scene's JSON, starting at the defaults and replacing one field at a
 * time, then copies them into the Environment that drawing takes. Plain fields go through one
 * template that leans on FieldCodec for parsing, while the fog mode is matched by name.
 */
#include "engine/render/render_settings.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace vorgo {
namespace {

// Scene settings hold values only, never references.
class NoReferences : public BindContext {
public:
    GameObject* resolveObject(std::string_view, std::string& error) const override {
        error = "no references here";
        return nullptr;
    }
    TemplateRef loadTemplate(std::string_view, std::string& error) const override {
        error = "no templates here";
        return nullptr;
    }
};

// `where` only prefixes messages: "fog." with key "start" reports as "settings: fog.start: ...".
// With `problems` null a bad value is dropped silently.
template <class T>
void read(const nlohmann::json& from, const char* key, const std::string& where, T& into,
          std::vector<std::string>* problems) {
    if (!from.contains(key)) return;
    // Parsed into a copy, so a value that fails partway leaves the field as it was.
    T value = into;
    if (auto e = FieldCodec<T>::set(value, from[key], NoReferences{})) {
        if (problems) problems->push_back("settings: " + where + key + ": " + *e);
        return;
    }
    into = value;
}

} // namespace

RenderSettings sceneRenderSettings(const nlohmann::json& settings, std::vector<std::string>* problems) {
    RenderSettings s;
    // Null or any other non-object yields the plain defaults, without a message.
    if (!settings.is_object()) return s;
    read(settings, "ambient", "", s.ambientLight, problems);
    if (!settings.contains("fog")) return s;
    const auto& fog = settings["fog"];
    if (!fog.is_object()) {
        if (problems) problems->push_back("settings: fog: expected an object, got " + describeJson(fog));
        return s;
    }
    read(fog, "on", "fog.", s.fog, problems);
    read(fog, "color", "fog.", s.fogColor, problems);
    read(fog, "start", "fog.", s.fogStartDistance, problems);
    read(fog, "end", "fog.", s.fogEndDistance, problems);
    read(fog, "density", "fog.", s.fogDensity, problems);
    if (fog.contains("mode")) {
        const auto& m = fog["mode"];
        // A JSON value that is not a string equals none of these names, so a number lands in the
        // message as well.
        if (m == "Linear") s.fogMode = FogMode::Linear;
        else if (m == "Exponential") s.fogMode = FogMode::Exponential;
        else if (m == "ExponentialSquared") s.fogMode = FogMode::ExponentialSquared;
        else if (problems)
            problems->push_back("settings: fog.mode: expected one of \"Linear\" \"Exponential\" \"ExponentialSquared\", got " +
                                describeJson(m));
    }
    return s;
}

Environment RenderSettings::environment() const {
    Environment e;
    e.ambient = ambientLight;
    e.fog.enabled = fog;
    e.fog.color = fogColor;
    e.fog.mode = fogMode;
    e.fog.start = fogStartDistance;
    e.fog.end = fogEndDistance;
    e.fog.density = fogDensity;
    return e;
}

// This is the live object: writing through the pointer changes the running scene's settings.
RenderSettings* renderSettings(World& world) { return world.services().render; }

} // namespace vorgo
