// Menu words and a hint sentence in each of the game's eight languages, in the
// order of the stored language numbers (1 English ... 8 Norwegian).
#pragma once

#include <array>
#include <string_view>

namespace vorgo::samples {

// The views point at string literals, so samples can be copied and kept freely. The text is
// decoded as UTF-8, so the literals must be stored in that encoding.
struct LanguageSample {
    std::string_view language;
    std::array<std::string_view, 7> menu;  // new game, continue, settings, quit, sensitivity, back, language
    // Hints carry accents, ligatures and punctuation that the menu words lack, such as "¿", "Œ"
    // and "ß".
    std::string_view hint;
};

// The index is the language number less one: Russian, number 3, is at index 2. Tests pick hints by
// index, 2 for Russian, 5 for Chinese and 7 for Norwegian, and one compares the name with
// "Chinese", so neither order nor names can change alone. Lengths matter too: the Chinese hint has
// to overflow small atlas pages, and no word may be wider than 180 pixels at size 20.
inline constexpr std::array<LanguageSample, 8> kLanguages{{
    {"English",
     {"New game", "Continue", "Settings", "Quit", "Sensitivity", "Back", "Language"},
     "Press E to open the door. Where is the key? Don't let the duck see you!"},
    {"Spanish",
     {"Nueva partida", "Continuar", "Configuración", "Salir", "Sensibilidad", "Atrás", "Idioma"},
     "Pulsa E para abrir la puerta. ¿Dónde está la llave? ¡Cuidado, que el pato no te vea, señor!"},
    {"Russian",
     {"Новая игра", "Продолжить", "Настройки", "Выход", "Чувствительность", "Назад", "Язык"},
     "Нажмите E, чтобы открыть дверь. Где ключ? Не дай утке себя увидеть! Съешь ещё этих булок."},
    {"French",
     {"Nouvelle partie", "Continuer", "Paramètres", "Quitter", "Sensibilité", "Retour", "Langue"},
     "Appuie sur E pour ouvrir la porte. Où est la clé ? Ça ne s'ouvre pas… « Œuvre », garçon, hôtel."},
    {"Portuguese",
     {"Novo jogo", "Continuar", "Configurações", "Sair", "Sensibilidade", "Voltar", "Idioma"},
     "Pressione E para abrir a porta. Onde está a chave? Não deixe o pato ver você, coração!"},
    {"Chinese",
     {"新游戏", "继续", "设置", "退出", "灵敏度", "返回", "语言"},
     "按E键开门。钥匙在哪里？别让那只鸭子看见你！"},
    {"German",
     {"Neues Spiel", "Fortsetzen", "Einstellungen", "Beenden", "Empfindlichkeit", "Zurück", "Sprache"},
     "Drücke E, um die Tür zu öffnen. Wo ist der Schlüssel? Lass dich nicht von der Ente sehen! Größe, Ärger."},
    {"Norwegian",
     {"Nytt spill", "Fortsett", "Innstillinger", "Avslutt", "Følsomhet", "Tilbake", "Språk"},
     "Trykk E for å åpne døren. Hvor er nøkkelen? Ikke la anda se deg! Ærlig talt, blåbærsyltetøy."},
}};

}  // namespace vorgo::samples
