#pragma once
// The real "Login" scene, headless, over the backend fixture's managers: the screens come from
// the scene data and take replies through the real dispatcher; the scene loader is a recorder,
// so a request to open the game selection shows in `calls()`.
#include "../backend/BackendFixture.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLog.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/GameTypes.h"
#include "game/account/ForgotPassword.h"
#include "game/account/GoogleLoginListener.h"
#include "game/account/MobileVarification.h"
#include "game/account/Registration.h"
#include "game/lobby/UIManager.h"

namespace tabrix_test {

template <class Base> class LoginScene : public Base {
  protected:
    void SetUp() override {
        Base::SetUp();
        if (this->HasFatalFailure()) return;
        engine::AssetLog::setSink([this](const std::string& l) { loadErrors_.push_back(l); });
        engine::registerEngineTypes();
        game::registerGameTypes(engine::ComponentRegistry::instance());
        loader_.install(this->app_->scenes());
        this->managers_->template addComponent<SpyLoadAssetBundle>();
        loadLogin();
    }
    void TearDown() override {
        engine::AssetLog::setSink({});
        Base::TearDown();
        engine::AssetBundle::setCurrent(nullptr);
    }

    /// A fresh "Login" scene, first frame run.
    void loadLogin() {
        ASSERT_TRUE(this->app_->scenes().loadSceneNow("Login"))
            << (loadErrors_.empty() ? "" : loadErrors_.front());
        this->app_->advance(0.02f);
        ASSERT_NE(game::Login::Inst, nullptr) << "scene data lacks Login";
        ASSERT_NE(game::Registration::Inst, nullptr) << "scene data lacks Registration";
        ASSERT_NE(game::MobileVarification::Inst, nullptr) << "scene data lacks MobileVarification";
        ASSERT_NE(game::ForgotPassword::Inst, nullptr) << "scene data lacks ForgotPassword";
        ASSERT_NE(game::UIManager::Inst, nullptr) << "scene data lacks UIManager";
        ASSERT_NE(game::ErrorPopUp::Inst, nullptr) << "scene data lacks ErrorPopUp";
    }

    /// The scene object at `path` from the root ("LoginCanvas/Bg/..."); fails the test when missing.
    engine::GameObject& at(const std::string& path) {
        engine::GameObject* g = this->scene()->findPath(path);
        if (!g) throw std::runtime_error("the Login scene has no \"" + path + "\"");
        return *g;
    }
    engine::InputField& field(const std::string& path) {
        return *at(path).template getComponent<engine::InputField>();
    }
    /// Types `text` into the input as a player does: focus, type, leave (the end-of-edit runs).
    void type(const std::string& path, const std::string& text) {
        engine::InputField& f = field(path);
        f.activateInputField();
        f.setText("");
        f.typeText(text);
        f.deactivateInputField();
    }
    void click(const std::string& path) {
        engine::Button* b = at(path).template getComponent<engine::Button>();
        ASSERT_NE(b, nullptr) << path << " is no button";
        b->click();
    }
    std::string textAt(const std::string& path) { return BackendTest::textOf(&at(path)); }
    bool shown(const std::string& path) {
        return at(path).transform().localScale() == engine::Vector3::one();
    }
    /// What the pop-up shows as "header|message", or "" when it is closed.
    std::string popUp() {
        auto* p = game::ErrorPopUp::Inst;
        return p && p->IsShown() ? BackendTest::shownText(*p) : "";
    }
    /// The requests sent on the faked socket with code `en`, their "data" in order.
    std::vector<platform::Json> sent(const std::string& en) const {
        std::vector<platform::Json> out;
        for (const auto& m : this->fake_->sent)
            if (m.value("en", "") == en) out.push_back(m["data"]);
        return out;
    }
    /// A backend reply through the dispatcher.
    void reply(const std::string& en, const platform::Json& data = platform::Json::object()) {
        this->receiver_->ReceiveData(platform::Json{{"en", en}, {"data", data}});
    }
    /// The game selection was asked for.
    [[nodiscard]] static bool gameSelectionRequested() {
        for (std::size_t i = 0; i < calls().names.size(); ++i)
            if (calls().names[i] == "LoadAssetBundle.assetsLoadAfterBundle" &&
                calls().args[i] == "gameselection/GameSelection")
                return true;
        return false;
    }

    static constexpr const char* kBg = "LoginCanvas/Bg";
    static constexpr const char* kNumber = "LoginCanvas/Bg/BG_LoginContent/InputField_MobileNumber";
    static constexpr const char* kCountry = "LoginCanvas/Bg/BG_LoginContent/InputField_CountryCode";
    static constexpr const char* kAlert = "LoginCanvas/Bg/BG_LoginContent/Txt_Alert";
    static constexpr const char* kOtp = "LoginCanvas/Bg/BG_OTPContent/EnterOtp";
    static constexpr const char* kOtpAlert = "LoginCanvas/Bg/BG_OTPContent/Txt_AlertOTP";
    static constexpr const char* kReg = "LoginCanvas/RegistrationScreen/RegistrationScreen_Box/";
    static constexpr const char* kVerify =
        "LoginCanvas/MobileVarificationScreen/MobileVarificationScreen_Box/";
    static constexpr const char* kForgot = "LoginCanvas/ForgotPasswordScreen/ForgotPasswordScreen_Box/";

    engine::SceneLoader loader_;
    std::vector<std::string> loadErrors_;
};

} // namespace tabrix_test
