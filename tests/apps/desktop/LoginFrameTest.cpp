#ifdef TABRIX_DESKTOP_TESTS
// The splash and login scenes drawn offscreen by the front end at three window shapes: the splash
// with each of its pop-ups, the number view with its labelled buttons, the registration form, the
// code view, the number check, the recovery screen and the message box, each inside the window and
// written out as a picture to look at.
#include "FrontEndFixture.h"
#include "ScreenFit.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/ForgotPassword.h"
#include "game/account/Login.h"
#include "game/account/MobileVarification.h"
#include "game/account/Registration.h"
#include "game/account/Splash.h"
#include "game/lobby/ErrorPopUp.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fetest {
namespace {

using engine::Vector2;

class LoginFrame : public FrontEndFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    std::string sceneName() const override { return "Login"; }
    std::pair<int, int> frameSize() const override { return GetParam(); }

    void SetUp() override {
        FrontEndFixture::SetUp();
        app_.advance(0.02f);
    }
    void render(const std::string& name) {
        FrontEndFixture::render();
        ASSERT_EQ(std::pair(frameW_, frameH_), GetParam());
        // No text shown runs past its own box.
        for (const char* root : {"LoginCanvas", "ErrorCanvas"})
            EXPECT_EQ(overflowingTexts(*app_.scenes().activeScene()->findPath(root), *painter_,
                                       static_cast<float>(frameH_)),
                      std::vector<std::string>{})
                << name;
        std::string error;
        const auto file =
            std::filesystem::temp_directory_path() /
            ("tabrix-login-" + name + "-" + std::to_string(frameW_) + "x" + std::to_string(frameH_) + ".png");
        if (surface_->savePng(file.string(), error)) std::printf("the login screen: %s\n", file.c_str());
    }
    /// The frame rectangle (pixels, y down) of a UI object: min and max corners.
    std::pair<Vector2, Vector2> box(const std::string& path) {
        engine::GameObject* g = app_.scenes().activeScene()->findPath(path);
        EXPECT_NE(g, nullptr) << path;
        const auto c = g->getComponent<engine::RectTransform>()->worldCorners();
        Vector2 a = engine::RectTransform::worldToScreenPoint(nullptr, c[0]);
        Vector2 b = engine::RectTransform::worldToScreenPoint(nullptr, c[2]);
        const auto h = static_cast<float>(frameH_);
        return {{a.x, h - b.y}, {b.x, h - a.y}};
    }
    /// A pixel in the middle of an object's left margin, clear of its centred label.
    Vector2 edgeOf(const std::string& path) {
        auto [lo, hi] = box(path);
        return {lo.x + 6, (lo.y + hi.y) / 2};
    }
    /// Whether the object lies inside the frame.
    bool inside(const std::string& path) {
        auto [lo, hi] = box(path);
        return lo.x >= 0 && lo.y >= 0 && hi.x <= static_cast<float>(frameW_) &&
               hi.y <= static_cast<float>(frameH_);
    }
};

std::string sizeName(const ::testing::TestParamInfo<std::pair<int, int>>& info) {
    return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
}
// 16:9, 4:3 and 21:9.
const auto kWindows = ::testing::Values(std::pair{1280, 720}, std::pair{800, 600}, std::pair{2560, 1080});

TEST_P(LoginFrame, TheNumberViewAndTheRegistrationFormDrawWithTheirButtonsInTheWindow) {
    const std::string view = "LoginCanvas/Bg/BG_LoginContent/";
    render("number");
    for (const char* b :
         {"Btn_Login", "Btn_Facebook", "Btn_Google", "Btn_CreateAccount", "Btn_ForgotPassword"}) {
        SCOPED_TRACE(b);
        EXPECT_TRUE(inside(view + b));
        // Every button carries a label.
        auto* label = app_.scenes().activeScene()->findPath(view + b + "/" + b + "_Text");
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->getComponent<engine::Text>()->text().empty());
    }
    EXPECT_TRUE(near(at(edgeOf(view + "Btn_Facebook")), theme_.sprite("BtnFacebook")->color, 30))
        << describe(at(edgeOf(view + "Btn_Facebook")));
    EXPECT_TRUE(near(at(edgeOf(view + "Btn_Google")), theme_.sprite("BtnGoogle")->color, 30));
    EXPECT_TRUE(near(at(edgeOf(view + "InputField_MobileNumber")), theme_.sprite("InputBg")->color, 30));

    game::Registration::Inst->OpenRegistrationScreen();
    app_.advance(0.02f);
    render("registration");
    const std::string form = "LoginCanvas/RegistrationScreen/RegistrationScreen_Box/";
    EXPECT_TRUE(inside("LoginCanvas/RegistrationScreen/RegistrationScreen_Box"));
    {
        // Scaled with the window: the 580-unit form as large as the window allows.
        auto [lo, hi] = box("LoginCanvas/RegistrationScreen/RegistrationScreen_Box");
        EXPECT_NEAR(hi.y - lo.y, 580 * layoutScale(frameW_, frameH_), 1.5f);
    }
    EXPECT_TRUE(near(at(edgeOf(form + "Btn_Register")), theme_.sprite("register_unpressed")->color, 30));
    EXPECT_TRUE(near(at(edgeOf(form + "EmailAddress_Registration")), theme_.sprite("InputBg")->color, 30));
    game::Registration::Inst->CloseRegistrationScreen();

    // The code view with three digits typed and a message; then the recovery screen's second step.
    game::Login& login = *game::Login::Inst;
    login.OnReceiveLogin();
    login.EnterOtp->setText("123");
    login.OnClickBtn("OTPlogin"); // no socket here: the message line says so
    app_.advance(0.02f);
    render("otp");
    const std::string otp = "LoginCanvas/Bg/BG_OTPContent/";
    EXPECT_TRUE(near(at(edgeOf(otp + "OTPParent/OTPBox6")), theme_.sprite("OtpBox")->color, 30));
    for (const char* b : {"Btn_OTPLogin", "Btn_ResendOTP", "Btn_ChangeNumber"})
        EXPECT_TRUE(inside(otp + b)) << b;

    game::ForgotPassword::Inst->OpenForgotPasswordScreen();
    game::ForgotPassword::Inst->ResetContent->transform().setLocalScale(engine::Vector3::one());
    app_.advance(0.02f);
    render("recovery");
    const std::string rec = "LoginCanvas/ForgotPasswordScreen/ForgotPasswordScreen_Box/";
    for (const char* b : {"Btn_Send", "ResetContent/Btn_ResetPassword", "Btn_TryToLogin"})
        EXPECT_TRUE(inside(rec + b)) << b;
    EXPECT_TRUE(inside("LoginCanvas/ForgotPasswordScreen/ForgotPasswordScreen_Box"));
    game::ForgotPassword::Inst->CloseForgotPasswordScreen();

    game::MobileVarification::Inst->OpenMobileVarificationScreen();
    app_.advance(0.02f);
    render("verification");
    EXPECT_TRUE(inside("LoginCanvas/MobileVarificationScreen/MobileVarificationScreen_Box"));
    game::MobileVarification::Inst->CloseMobileVarificationScreen();

    // The message box with one button and with two: each inside the box, clear of the message
    // and of the other.
    ASSERT_NE(game::ErrorPopUp::Inst, nullptr);
    const std::string popup = "ErrorCanvas/ErrorPanel/ErrorPopUp";
    auto boxOf = [&](const std::string& p) {
        engine::GameObject* g = app_.scenes().activeScene()->findPath(p);
        if (!g) g = app_.scenes().activeScene()->find(p);
        EXPECT_NE(g, nullptr) << p;
        return g ? screenBox(*g, static_cast<float>(frameH_)) : ScreenBox{};
    };
    game::ErrorPopUp::Inst->ShowErrorMsg("Login", "The number must have 10 digits.");
    for (int buttons : {1, 2}) {
        SCOPED_TRACE(std::to_string(buttons) + " button(s)");
        game::ErrorPopUp::Inst->SetBtnPosition(buttons);
        app_.advance(0.02f);
        render("message-box-" + std::to_string(buttons));
        EXPECT_TRUE(inside(popup));
        EXPECT_TRUE(near(at(edgeOf(popup)), theme_.sprite("PopupBg")->color, 20));
        const ScreenBox ok = boxOf("Btn_Ok"), cancel = boxOf("Btn_Cancel"),
                        message = boxOf(popup + "/ErrorMsg");
        EXPECT_TRUE(ok.within(boxOf(popup))) << ok.str();
        EXPECT_FALSE(ok.overlaps(message)) << ok.str() << " over " << message.str();
        if (buttons == 2) {
            EXPECT_TRUE(cancel.within(boxOf(popup))) << cancel.str();
            EXPECT_FALSE(cancel.overlaps(message));
            EXPECT_FALSE(ok.overlaps(cancel)) << ok.str() << " over " << cancel.str();
        }
    }

    // No button of any of these screens is left without words; the terms box has its line beside it.
    for (const char* root : {"LoginCanvas", "ErrorCanvas"})
        EXPECT_EQ(
            unlabelledButtons(*app_.scenes().activeScene()->findPath(root), {"Btn_TermsAndConditionCheck"}),
            std::vector<std::string>{})
            << root;
}

INSTANTIATE_TEST_SUITE_P(Windows, LoginFrame, kWindows, sizeName);

/// The splash scene at the test's window size.
class SplashFrame : public FrontEndFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    std::string sceneName() const override { return "Splash"; }
    std::pair<int, int> frameSize() const override { return GetParam(); }

    /// Draws the frame, writes it to a PNG and gives the window box of `path`.
    ScreenBox drawAndMeasure(const std::string& what, const std::string& path) {
        render();
        EXPECT_EQ(overflowingTexts(node("SplashCanvas"), *painter_, static_cast<float>(frameH_)),
                  std::vector<std::string>{})
            << what;
        std::string error;
        const auto file = std::filesystem::temp_directory_path() /
                          ("tabrix-splash-" + what + "-" + std::to_string(frameW_) + "x" +
                           std::to_string(frameH_) + ".png");
        if (surface_->savePng(file.string(), error)) std::printf("the splash: %s\n", file.c_str());
        return screenBox(node(path), static_cast<float>(frameH_));
    }
    [[nodiscard]] engine::GameObject& node(const std::string& path) {
        engine::GameObject* g = app_.scenes().activeScene()->findPath(path);
        if (!g) throw std::runtime_error("the splash has no \"" + path + "\"");
        return *g;
    }
};

TEST_P(SplashFrame, TheLogoTheProgressBarAndEachPopUpLieInsideTheWindow) {
    const auto [w, h] = GetParam();
    for (int i = 0; i < 90; ++i) // the logo scales in a second after the first frame
        app_.advance(1.0f / 60.0f);
    for (const char* part : {"SplashCanvas/logo", "SplashCanvas/Bg_Loader"}) {
        const ScreenBox b = drawAndMeasure("screen", part);
        EXPECT_TRUE(b.inside(static_cast<float>(w), static_cast<float>(h))) << part << " " << b.str();
    }
    node("SplashCanvas/logo").transform().setLocalScale(engine::Vector3::zero());

    ASSERT_NE(game::Splash::Inst, nullptr);
    game::Splash::Inst->serverMantainanceMode("Server under maintenance. Please try again later.");
    for (const char* popup : {"MaintainanceMode", "SimpleUpdate", "foceFullyUpdate"}) {
        SCOPED_TRACE(popup);
        engine::GameObject& screen = node(std::string("SplashCanvas/") + popup);
        screen.transform().setLocalScale(engine::Vector3::one());
        for (int i = 0; i < 30; ++i) // a pop-up opens with a short scale-in
            app_.advance(1.0f / 60.0f);
        const ScreenBox b =
            drawAndMeasure(popup, std::string("SplashCanvas/") + popup + "/" + popup + "_Panel");
        EXPECT_TRUE(b.inside(static_cast<float>(w), static_cast<float>(h))) << b.str();
        EXPECT_NEAR(b.y1 - b.y0, 340 * layoutScale(w, h), 1.5f) << "the panel scales with the window";
        EXPECT_TRUE(near(at((b.x0 + b.x1) / 2, b.y0 + 8), theme_.sprite("PopupBg")->color, 20))
            << describe(at((b.x0 + b.x1) / 2, b.y0 + 8));
        EXPECT_EQ(unlabelledButtons(screen), std::vector<std::string>{});
        screen.transform().setLocalScale(engine::Vector3::zero());
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SplashFrame, kWindows, sizeName);

} // namespace
} // namespace fetest
#endif
