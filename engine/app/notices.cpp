/*
 * Picks the on-screen sentence for an engine notice in the player's language from one constant
 * table, with a row per language and a column per notice.
 */
#include "engine/app/notices.h"

namespace vorgo {

namespace {

struct Words {
    const char* code;
    const char* settingsNotSaved;
    const char* sceneNotLoaded;
};

constexpr Words kWords[] = {
    {"en", "Your progress could not be saved. The game keeps trying.",
     "The level could not be loaded. You stay where you are."},
    {"es", "No se pudo guardar tu progreso. El juego lo sigue intentando.",
     "No se pudo cargar el nivel. Sigues donde estás."},
    {"ru", "Не удалось сохранить прогресс. Игра продолжает попытки.",
     "Не удалось загрузить уровень. Вы остаётесь на месте."},
    {"fr", "Ta progression n'a pas pu être sauvegardée. Le jeu continue d'essayer.",
     "Le niveau n'a pas pu être chargé. Tu restes où tu es."},
    {"pt", "Não foi possível salvar o seu progresso. O jogo continua tentando.",
     "Não foi possível carregar o nível. Você continua onde está."},
    {"zh", "无法保存进度。游戏会继续尝试。", "无法加载关卡。你留在原地。"},
    {"de", "Dein Fortschritt konnte nicht gespeichert werden. Das Spiel versucht es weiter.",
     "Das Level konnte nicht geladen werden. Du bleibst, wo du bist."},
    {"no", "Fremgangen din kunne ikke lagres. Spillet fortsetter å prøve.",
     "Nivået kunne ikke lastes. Du blir der du er."},
};

} // namespace

std::string noticeText(Notice notice, std::string_view language) {
    // Starting at row 0 makes English the fallback, so that row must stay first. Codes must match
    // exactly: "pt" finds Portuguese, while "pt-BR" or "PT" keeps English.
    const Words* words = &kWords[0];
    for (const Words& w : kWords)
        if (language == w.code) words = &w;
    // Every notice other than SettingsNotSaved gets the scene text, so a new kind needs its own
    // column and case here.
    return notice == Notice::SettingsNotSaved ? words->settingsNotSaved : words->sceneNotLoaded;
}

} // namespace vorgo
