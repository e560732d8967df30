/*
 * Settles the current language and puts the matching text on the object's label. On creation an
 * object without the stored launch flag asks the device and stores the answer, so objects created
 * later skip that step. On start each one reads the stored number, which overrides its own
 * setting, then tells the engine and updates the check marks. The buttons all end in choose, which
 * stores a new number for later reads.
 */
#include "game/flow/Localisation.h"

#include <cctype>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/common/keys.h"

namespace vorgo {

namespace {

// The language panel's own label reads the same in every language.
constexpr const char* kPanelName = "Language";

struct CodeRule {
    const char* code;
    int language;
};
// In the order the device language is tested; Norwegian has three codes (no, Bokmål, Nynorsk).
constexpr CodeRule kCodeRules[] = {
    {"en", Localisation::kEnglish},   {"es", Localisation::kSpanish},    {"ru", Localisation::kRussian},
    {"fr", Localisation::kFrench},    {"pt", Localisation::kPortuguese}, {"zh", Localisation::kChinese},
    {"de", Localisation::kGerman},    {"no", Localisation::kNorwegian},  {"nb", Localisation::kNorwegian},
    {"nn", Localisation::kNorwegian},
};

// Flushes after every write, so a choice does not wait for a later save; without a store the call
// does nothing.
void storeInt(Store* store, const char* key, int value) {
    if (!store) return;
    store->setInt(key, value);
    store->flush();
}

} // namespace

int Localisation::languageOfCode(std::string_view code) {
    // "zh-Hant", "pt_BR" and "NB" all count by their leading letters.
    std::string lang;
    // Stops at the first character that is not a letter, so "pt_BR" gives "pt". An empty code, or
    // one starting with a symbol, gives an empty string that matches no rule.
    for (char c : code) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    int found = 0;
    for (const CodeRule& r : kCodeRules)
        if (lang == r.code) found = r.language;
    return found;
}

// Runs before onStart reads the language back. The flag is kept in the store, so with a store only
// the first object to get here asks the device; without one, each object asks for itself.
void Localisation::onCreate() {
    const Services& s = world().services();
    if (s.store && s.store->hasKey(keys::checkDeviceLanguage))
        checkDeviceLanguage = s.store->getInt(keys::checkDeviceLanguage);
    if (checkDeviceLanguage != 1) {
        int device = s.platform ? languageOfCode(s.platform->deviceLanguage()) : 0;
        // An unsupported device language such as "it" gives 0 and leaves this object's own
        // Language setting, which the next line then stores for all texts.
        if (device != 0) Language = device;
        storeInt(s.store, keys::Language, Language);
    }
    checkDeviceLanguage = 1;
    storeInt(s.store, keys::checkDeviceLanguage, 1);
}

// The marks come second because they depend on the number applyLanguage has just read.
void Localisation::onStart() {
    applyLanguage();
    MarkUpd();
}

// The engine's own notices follow the texts' language.
void Localisation::tellEngine() {
    // Relies on the first eight rules standing in language-number order: language 3 reads entry 2,
    // "ru". Further codes for a language, such as "nb", must stay behind those eight.
    if (Language >= 1 && Language <= kLanguages) world().services().language = kCodeRules[Language - 1].code;
}

void Localisation::applyLanguage() {
    Store* store = world().services().store;
    if (store && store->hasKey(keys::Language)) Language = store->getInt(keys::Language);
    tellEngine();
    if (gameObject().name() != kPanelName && Language >= 1 && Language <= kLanguages) {
        Text* label = gameObject().getComponent<Text>();
        const std::string& typed = textFor(Language);
        // The order gives the reference its priority: the typed text goes in first and a source
        // text then overwrites it. The copy is made once, so later changes to the source do not
        // reach this label.
        if (!typed.empty() && label) label->text = typed;
        if (Text* source = referenceFor(Language).get(); source && label) label->text = source->text;
    }
}

// Labels already on screen keep their text: only the stored number, the engine's language and this
// object's marks change here. Another text follows when it next runs applyLanguage.
void Localisation::choose(int n) {
    Language = n;
    storeInt(world().services().store, keys::Language, Language);
    tellEngine();
    MarkUpd();
}

void Localisation::MarkUpd() {
    // Ordinary texts have no marks and leave here; so does a language without an entry, before the
    // marks shown now are hidden.
    if (Marks.empty() || Language < 1 || Language > static_cast<int>(Marks.size())) return;
    for (const ObjectRef& m : Marks)
        if (GameObject* o = m.get()) o->setActive(false);
    if (GameObject* o = Marks[Language - 1].get()) o->setActive(true);
}

const std::string& Localisation::textFor(int n) const {
    const std::string* texts[] = {&EnglishText,  &SpanishText, &RussianText, &FrenchText,
                                  &PortugalText, &ChineseText, &DeutschText, &NorwegianText};
    // Static, because the method returns a reference and a local empty string would be gone by the
    // time the caller reads it.
    static const std::string none;
    return n >= 1 && n <= kLanguages ? *texts[n - 1] : none;
}

// Same order and same range rule as textFor; the two arrays must stay in step with the language
// numbers.
const ComponentRef<Text>& Localisation::referenceFor(int n) const {
    const ComponentRef<Text>* refs[] = {&english,  &spanish, &russian, &french,
                                        &portugal, &chinese, &deutsch, &norwegian};
    static const ComponentRef<Text> none;
    return n >= 1 && n <= kLanguages ? *refs[n - 1] : none;
}

namespace {
const Registration reg = registerComponent<Localisation>("Localisation", [](auto& t) {
    t.field("EnglishText", &Localisation::EnglishText);
    t.field("SpanishText", &Localisation::SpanishText);
    t.field("RussianText", &Localisation::RussianText);
    t.field("FrenchText", &Localisation::FrenchText);
    t.field("PortugalText", &Localisation::PortugalText);
    t.field("ChineseText", &Localisation::ChineseText);
    t.field("DeutschText", &Localisation::DeutschText);
    t.field("NorwegianText", &Localisation::NorwegianText);
    t.field("english", &Localisation::english);
    t.field("spanish", &Localisation::spanish);
    t.field("russian", &Localisation::russian);
    t.field("french", &Localisation::french);
    t.field("portugal", &Localisation::portugal);
    t.field("chinese", &Localisation::chinese);
    t.field("deutsch", &Localisation::deutsch);
    t.field("norwegian", &Localisation::norwegian);
    t.field("Language", &Localisation::Language);
    t.field("Marks", &Localisation::Marks);
    t.op("EnglishButton", &Localisation::EnglishButton);
    t.op("SpanishButton", &Localisation::SpanishButton);
    t.op("RussianButton", &Localisation::RussianButton);
    t.op("FrenchButton", &Localisation::FrenchButton);
    t.op("PortugalButton", &Localisation::PortugalButton);
    t.op("ChineseButton", &Localisation::ChineseButton);
    t.op("GermanButton", &Localisation::GermanButton);
    t.op("NorwegianButton", &Localisation::NorwegianButton);
    t.op("MarkUpd", &Localisation::MarkUpd);
});
} // namespace

} // namespace vorgo
