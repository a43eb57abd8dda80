/*
 * Runs the table dashboard from two constant tables, one for tiers and one for button looks. A
 * fill walks the controller's tier list, and each known entry is appended to _PoolTableData and
 * written to its object's texts. A later click finds the tier by its button, looks up the fee in
 * those records, stores tier and fee in the controller and starts a random game. Clicks made
 * before a fill therefore find no fee and leave the controller's boot value unchanged.
 */
#include "game/lobby/MainDashboard.h"

#include "engine/assets/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/lobby/AudioManager.h"
#include "game/lobby/LobbyAccount.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "platform/json/FloatText.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"

#include <array>

using platform::FloatText;
using platform::Json;
using platform::JsonRead;

namespace game {

namespace {

// Columns follow Tier: levelType, object, tierName, button. The spellings are lookup keys and
// differ within a row: level "diamond" fills the object "Daimond" but is recorded as "Diamond".
constexpr std::array<MainDashboard::Tier, 13> kTiers{{
    {"bronze", "Bronze", "Bronze", "bronze"},
    {"silver", "Silver", "Silver", "silver"},
    {"golden", "Golden", "Golden", "golden"},
    {"crown", "Crown", "Crown", "crown"},
    {"ruby", "Ruby", "Ruby", "ruby"},
    {"diamond", "Daimond", "Diamond", "diamond"},
    {"2x_diamond", "TwoX_Diamond", "TwoXDiamond", "towX"},
    {"god", "God", "God", "god"},
    // Shown and recorded; no button chooses these.
    {"antelope", "Antelope", "antelope", ""},
    {"rabbit", "Rabit", "rabit", ""},
    {"falcon", "Falcon", "falcon", ""},
    {"sailfish", "SailFish", "sailfish", ""},
    {"chitah", "Chitah", "chitah", ""},
}};

/// Buttons with press looks: the image's object (a tier's image is the first child of its object)
/// and the sprites while pressed and when released.
struct Look {
    std::string_view button, object;
    bool firstChild;
    std::string_view pressed, released;
};
// A button without a row here keeps its look, since setLook then finds nothing to change.
constexpr std::array<Look, 6> kLooks{{
    {"golden", "Golden", true, "golden_pressed", "golden_unpressed"},
    {"ruby", "Ruby", true, "ruby_pressed", "ruby_unpressed"},
    {"bronze", "Bronze", true, "bronze_pressed", "bronze_unpressed"},
    {"silver", "Silver", true, "silver_pressed", "silver_unpressed"},
    {"back", "Btn_Back_EightballPool", false, "back_pressed", "back_unpressed"},
    {"addchips", "Btn_AddChips", false, "addchips_pressed", "addchips_unpresed"},
}};

void clickSound() {
    if (AudioManager::Inst) AudioManager::Inst->PlayClickSound();
}

// True only when the object exists and has a Text, which lets SetLevel report a missing part.
bool setText(engine::GameObject* g, const std::string& s) {
    auto* t = g ? g->getComponent<engine::Text>() : nullptr;
    if (t) t->setText(s);
    return t != nullptr;
}

/// A number field of a tier entry, parsed from its text; nullopt when missing or not a number.
std::optional<double> number(const Json& entry, const char* key) {
    const Json* v = JsonRead::field(entry, key);
    if (!v || !(v->is_string() || v->is_number())) return std::nullopt;
    // Both "250" and 250 are read as 250, so the backend may send either form.
    return JsonRead::parseDouble(JsonRead::text(*v));
}

} // namespace

// Exact, case-sensitive match: "golden" finds the Golden row, "Golden" finds none. The returned
// copy stays valid because its views point at string literals.
std::optional<MainDashboard::Tier> MainDashboard::tierOfLevel(std::string_view levelType) {
    for (const auto& t : kTiers)
        if (t.levelType == levelType) return t;
    return std::nullopt;
}

std::optional<MainDashboard::Tier> MainDashboard::tierOfButton(std::string_view button) {
    // An empty name would otherwise match the antelope row, the first one whose button is "".
    if (button.empty()) return std::nullopt;
    for (const auto& t : kTiers)
        if (t.button == button) return t;
    return std::nullopt;
}

void MainDashboard::SetDashboardOptionData() {
    // The desktop never dims the screen on its own: keeping it awake needs nothing here.
    SetBootValueBasedOnLevel();
}

void MainDashboard::SetBootValueBasedOnLevel() {
    auto* tc = TabrixController::Inst;
    // Without a non-empty list, the texts and records stay as they are and nothing is logged.
    if (!tc || !tc->bootValueList.is_array() || tc->bootValueList.empty()) return;
    const Json& list = tc->bootValueList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const Json* level = entry.is_object() ? JsonRead::field(entry, "leveltype") : nullptr;
        const auto prize = entry.is_object() ? number(entry, "prize") : std::nullopt;
        const auto fee = entry.is_object() ? number(entry, "fee") : std::nullopt;
        // The first failed check supplies the reason. A null why means level, prize and fee are
        // all present.
        const char* why = !level || !level->is_string() ? "\"leveltype\" missing or not text"
                          : !prize                      ? "\"prize\" missing or not a number"
                          : !fee                        ? "\"fee\" missing or not a number"
                                                        : nullptr;
        // The test of why comes first, so the dereferences are reached only when all three values
        // exist.
        if (!why && !SetLevel(JsonRead::text(*level), *prize, *fee)) why = "its dashboard object is missing";
        if (why) {
            platform::Log::error("dashboard: tier entry " + std::to_string(i) + ": " + why +
                                 "; the tiers from here on stay as they were");
            return;
        }
    }
}

bool MainDashboard::SetLevel(const std::string& levelType, double prize, double fee) {
    const auto tier = tierOfLevel(levelType);
    // True, not false: an unknown level must not end the fill for the entries after it.
    if (!tier) return true;
    // Recorded before the object is looked up, so a tier that cannot be shown still has its fee on
    // record.
    _PoolTableData.push_back({std::string(tier->tierName), prize, fee});
    engine::GameObject* obj = gameObject().findDescendant(tier->object);
    engine::GameObject* details = obj ? obj->findChild("PrizeDetails") : nullptr;
    engine::GameObject* prizeText = details ? details->findDescendant("Txt_Prize") : nullptr;
    engine::GameObject* feeText = details ? details->findDescendant("Txt_EntryFees") : nullptr;
    const bool shown = setText(prizeText, FloatText::general(prize));
    // The fee text is written even when the prize text was missing; the result is true only if
    // both were set.
    return setText(feeText, FloatText::general(fee)) && shown;
}

void MainDashboard::SetCurrentBootValueOnUserSelection(const std::string& tableType) {
    auto* tc = TabrixController::Inst;
    if (!tc) return;
    // No break, so the newest record wins: Bronze at 100 from one list and at 200 from the next
    // gives 200. Without a match the old boot value stays.
    for (const auto& r : _PoolTableData)
        if (r.PoolTableType == tableType) tc->CurrentPlaingBootValue = r.Fee;
}

void MainDashboard::OnClickButton(const std::string& btnName) {
    clickSound();
    if (const auto tier = tierOfButton(btnName)) {
        // The controller receives the tier name and the fee before the room manager is told to
        // start.
        if (auto* tc = TabrixController::Inst) tc->PoolTableType = std::string(tier->tierName);
        SetCurrentBootValueOnUserSelection(std::string(tier->tierName));
        if (AudioManager::Inst) AudioManager::Inst->StopBGSound();
        if (TabrixRoomManager::Inst) TabrixRoomManager::Inst->StartRandomGame();
        return;
    }
    // Opens a scene through its bundle; a refusal is only logged, and the dashboard stays as it
    // is.
    auto load = [](const char* bundle, std::string_view scene) {
        if (!lobby_account::openThroughBundle(bundle, std::string(scene)))
            platform::Log::error("dashboard: no scene loader for the scene " + std::string(scene));
    };
    if (btnName == "practice") {
        // The mode is set before the match scene is requested.
        if (auto* tc = TabrixController::Inst) tc->_gameMode = GameMode::Practice;
        lobby_account::showLoading("Loading..");
        load("pool", lobby_account::matchScene());
    } else if (btnName == "back") {
        load("gameselection", lobby_account::selectionScene());
    }
    // "profile", "cues" and "rules" open screens this lobby does not carry; "addchips" and
    // "friend" are the click alone.
}

void MainDashboard::OnPointerEnterOnButtton(const std::string& btnName) {
    setLook(btnName, true);
}

void MainDashboard::OnPointerExitOnButton(const std::string& btnName) {
    setLook(btnName, false);
}

// Finds the row by button name, then the image on the object or on its first child. A missing
// object or image ends the call quietly.
void MainDashboard::setLook(const std::string& btnName, bool pressed) {
    for (const auto& l : kLooks) {
        if (l.button != btnName) continue;
        engine::GameObject* obj = gameObject().findDescendant(l.object);
        if (obj && l.firstChild) obj = obj->child(0);
        auto* img = obj ? obj->getComponent<engine::Image>() : nullptr;
        if (!img) return;
        const std::string sprite(pressed ? l.pressed : l.released);
        // A sprite that cannot be loaded clears the image instead of leaving the previous look in
        // place.
        if (engine::Resources::loadSprite(std::string(lobby_account::dashboardSprites()) + sprite))
            img->setSprite(sprite);
        else
            img->clearSprite();
        return;
    }
}

} // namespace game
