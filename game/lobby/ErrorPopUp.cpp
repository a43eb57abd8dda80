/*
 * Runs the app's message box: its texts, its buttons and what "ok" does. A caller, or showReply
 * for the replies "NR", "WP" and "POP", sets the texts, the button layout and PopUpType;
 * OnClickBtn then acts on that type through runOk and hides the box. Showing and hiding work by
 * scale, on the box and its parent together. Closing does not clear PopUpType, so a caller that
 * leaves it alone gets the previous box's effect on "ok".
 */
#include "game/lobby/ErrorPopUp.h"

#include "engine/app/Application.h"
#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/SendRequest.h"
#include "game/core/GameMode.h"
#include "game/lobby/LobbyAccount.h"
#include "game/multiplayer/TabrixController.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"

using platform::Json;
using platform::JsonRead;

namespace game {

namespace {

using engine::Vector3;

void setText(engine::GameObject* g, const std::string& s) {
    if (!g) return;
    if (auto* t = g->getComponent<engine::Text>()) t->setText(s);
}

void place(engine::GameObject* g, Vector3 scale, Vector3 anchored) {
    if (!g) return;
    g->transform().setLocalScale(scale);
    if (auto* rt = g->getComponent<engine::RectTransform>()) rt->setAnchoredPosition3D(anchored);
}

// The table controller grows its mode field with the match issues; set it when it is there.
template <class T> void backToCash(T* tc) {
    // The test is settled at compile time: for a class without `_gameMode` the function is empty,
    // and for one with it a null controller is skipped.
    if constexpr (requires { tc->_gameMode; })
        if (tc) tc->_gameMode = GameMode::Cash;
}

} // namespace

void ErrorPopUp::deserialize(engine::FieldReader& f) {
    f.ref("Header", Header);
    f.ref("ErrorMsg", ErrorMsg);
    f.ref("Btn_Ok", Btn_Ok);
    f.ref("Btn_Cancel", Btn_Cancel);
}

void ErrorPopUp::onAwake() {
    auto find = [this](engine::GameObject*& slot, const char* name) {
        if (!slot) slot = gameObject().findDescendant(name);
    };
    find(Header, "Header");
    find(ErrorMsg, "ErrorMsg");
    find(Btn_Ok, "Btn_Ok");
    find(Btn_Cancel, "Btn_Cancel");
    if (engine::GameObject* g = gameObject().findDescendant("Txt_ErrorPanelMsg"))
        Txt_ErrorPanelMsg = g->getComponent<engine::Text>();
}

void ErrorPopUp::onEnable() {
    using Reply = BackendReplies::Reply;
    replies_.push_back(BackendReplies::subscribe("NR", "ErrorPopUp.ShowErrorMsg", [this](const Reply&) {
        // The type "NR" lets "ok" sign the player in as a guest; the two replies below pass an
        // empty type, so their "ok" just closes the box.
        showReply("Registration", "User Not Registered.", "NR");
    }));
    replies_.push_back(BackendReplies::subscribe("WP", "ErrorPopUp.ShowErrorMsg", [this](const Reply&) {
        showReply("Wrong Password", "Wrong Password Entered !!", "");
    }));
    // The alert's text stands at the top level of the message, not in "data".
    replies_.push_back(BackendReplies::subscribe("POP", "ErrorPopUp.ShowErrorMsg", [this](const Reply& r) {
        // A message without "msg" still opens the box, with an empty text.
        const Json* msg = JsonRead::field(r.envelope, "msg");
        showReply("Alert", msg ? JsonRead::text(*msg) : std::string{}, "");
    }));
}

void ErrorPopUp::onDisable() {
    replies_.clear();
}

void ErrorPopUp::showReply(const std::string& title, const std::string& msg, const std::string& type) {
    ShowErrorMsg(title, msg);
    SetBtnPosition(1);
    // Overwrites the type of an earlier box: a leftover "ExitGame" would make "ok" quit the app
    // here.
    PopUpType = type;
}

void ErrorPopUp::ShowErrorMsg(const std::string& headerTxt, const std::string& errorMsg) {
    setText(Header, headerTxt);
    setText(ErrorMsg, errorMsg);
    gameObject().transform().setLocalScale(Vector3::one());
    // CloseErrorPopUp scales the parent to zero too, so it has to be restored here or the box
    // would stay invisible.
    if (engine::GameObject* parent = gameObject().parent()) parent->transform().setLocalScale(Vector3::one());
}

void ErrorPopUp::SetBtnPosition(int numOfBtn) {
    switch (numOfBtn) {
    case 0:
        place(Btn_Ok, Vector3::zero(), Vector3::zero());
        place(Btn_Cancel, Vector3::zero(), Vector3::zero());
        break;
    case 1:
        place(Btn_Ok, Vector3::one(), Vector3::zero());
        // "cancel" is hidden but keeps its position; case 2 sets that again when both buttons
        // show.
        if (Btn_Cancel) Btn_Cancel->transform().setLocalScale(Vector3::zero());
        break;
    case 2:
        // The two buttons stand 120 units apart, at x -60 and 60, around the point where "ok"
        // stands when alone.
        place(Btn_Ok, Vector3::one(), {-60, 0, 0});
        place(Btn_Cancel, Vector3::one(), {60, 0, 0});
        break;
    default:
        break;
    }
}

void ErrorPopUp::OnClickBtn(const std::string& btnName) {
    if (btnName == "ok") {
        // The effect runs before the close, so anything it showed in this same box would be hidden
        // again at once.
        runOk();
        CloseErrorPopUp();
    } else if (btnName == "cancel") {
        CloseErrorPopUp();
    }
}

void ErrorPopUp::runOk() {
    if (PopUpType == "ExitGame") {
        if (auto* app = engine::Application::currentOrNull()) app->quit();
    } else if (PopUpType == "Exit") {
        // In a cash match the player stays until the backend answers. In the other modes the
        // client leaves by itself, opening the game selection and setting the mode back to Cash.
        if (TabrixController::currentMode() == GameMode::Cash) {
            // The backend answers with its own "POOLL" notice, which takes the player off the table.
            SendRequest(&SocketEventManager::POOLL);
        } else {
            if (!lobby_account::openThroughBundle("gameselection", "GameSelection"))
                platform::Log::error("leave game: no bundle loader to open the game selection");
            // Reached even when the scene could not be opened, so the mode is Cash again in either
            // case.
            backToCash(TabrixController::Inst);
        }
    } else if (PopUpType == "NR") {
        auto* app = engine::Application::currentOrNull();
        engine::Scene* active = app ? app->scenes().activeScene() : nullptr;
        // On the "Login" scene nothing more happens and the player stays there. With no
        // application or no active scene the guest sign-in goes ahead.
        if (!active || active->name() != "Login") lobby_account::signInAsGuest();
    }
}

void ErrorPopUp::CloseErrorPopUp() {
    gameObject().transform().setLocalScale(Vector3::zero());
    if (engine::GameObject* parent = gameObject().parent())
        parent->transform().setLocalScale(Vector3::zero());
}

void ErrorPopUp::hideBothButtons() {
    if (Btn_Ok) Btn_Ok->transform().setLocalScale(Vector3::zero());
    if (Btn_Cancel) Btn_Cancel->transform().setLocalScale(Vector3::zero());
}

bool ErrorPopUp::IsShown() const {
    // Any scale other than zero counts as shown.
    return !(gameObject().transform().localScale() == Vector3::zero());
}

} // namespace game
