// One text in eight languages. Each text object carries its own versions, typed in or
// taken from other text objects; the current language is the stored "Language", taken
// from the device on the first launch. A text picks its language once, when it starts.
// The same component on the language panel (an object named "Language") holds the
// check marks and the eight buttons' operations.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace vorgo {

class Localisation : public Component {
  public:
    // Language numbers, as stored.
    enum : int { kEnglish = 1, kSpanish, kRussian, kFrench, kPortuguese, kChinese, kGerman, kNorwegian };
    static constexpr int kLanguages = 8;

    // Per-object settings: the versions typed in, by language
    std::string EnglishText, SpanishText, RussianText, FrenchText, PortugalText, ChineseText, DeutschText,
        NorwegianText;
    // ...and text objects whose current text is copied (wins over the typed-in version)
    ComponentRef<Text> english, spanish, russian, french, portugal, chinese, deutsch, norwegian;
    int Language = 0;             // before the store is read; also the fallback for a foreign device
    std::vector<ObjectRef> Marks; // language panel: entry n - 1 is the check mark of language n

    void onCreate() override;
    void onStart() override;

    void EnglishButton() { choose(kEnglish); }
    void SpanishButton() { choose(kSpanish); }
    void RussianButton() { choose(kRussian); }
    void FrenchButton() { choose(kFrench); }
    void PortugalButton() { choose(kPortuguese); }
    void ChineseButton() { choose(kChinese); }
    void GermanButton() { choose(kGerman); }
    void NorwegianButton() { choose(kNorwegian); }
    // Shows the mark of the current language and hides the others.
    void MarkUpd();
    // Reads the stored language and puts that version on the text (what the start does);
    // for texts that stay alive across scenes, such as the advert cards.
    void applyLanguage();

    // The typed-in version and the reference of language n (1..8).
    const std::string& textFor(int n) const;
    const ComponentRef<Text>& referenceFor(int n) const;

    // The language number of an ISO 639-1 code ("ru" -> 3); 0 for any other language.
    static int languageOfCode(std::string_view code);

  private:
    void choose(int n);
    void tellEngine();

    int checkDeviceLanguage = 0;
};

} // namespace vorgo
