#ifdef TABRIX_DESKTOP_TESTS
// The login scene drawn offscreen by the front end at two window sizes: the number view with its
// labelled buttons, and the registration form over it, written out as pictures to look at.
#include "FrontEndFixture.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/ForgotPassword.h"
#include "game/account/Login.h"
#include "game/account/Registration.h"

#include <cstdio>
#include <filesystem>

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
}

INSTANTIATE_TEST_SUITE_P(Windows, LoginFrame, ::testing::Values(std::pair{1280, 720}, std::pair{800, 600}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

} // namespace
} // namespace fetest
#endif
