/*
 * Checks GS in two ways: its number and JSON helpers as plain functions, then a fixture-built gs_
 * for its start values, the pop-up tween, sign-out and a login reply. The fixture tests move time
 * themselves with run(seconds, step), so a tween can be inspected part-way. Results are read from
 * the account record, the settings and credential stores, the recorded calls and the captured log.
 */
#include "game/backend/BackendFixture.h"

using platform::Json;

namespace tabrix_test {
namespace {

using game::GS;

TEST(GSFormatTest, IndianDigitGrouping) {
    LogCapture log;
    // The last three digits form one group and the rest go in pairs: 1234567 splits into 12, 34
    // and 567. A fraction is rounded to two places and dropped when nothing is left of it, so
    // 12.001 gives 12 while 1234.5 is padded to .50. Text that is no number comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"},
        {"999", "999"},
        {"1000", "1,000"},
        {"123456", "1,23,456"},
        {"1234567", "12,34,567"},
        {"100000000", "10,00,00,000"},
        {"1234.5", "1,234.50"},
        {"1234.567", "1,234.57"},
        {"12.001", "12"},
        {"-1234567", "-12,34,567"},
        {"abc", "abc"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(GS::GetIndianFormat(in), out) << in;
}

TEST(GSFormatTest, VectorsNeedAllThreeReadableFields) {
    using platform::Json;
    const auto v = GS::GetVectorOfJson(Json::parse(R"({"x":1.5,"y":"6.08","z":-2})"));
    EXPECT_FLOAT_EQ(v.x, 1.5f);
    EXPECT_FLOAT_EQ(v.y, 6.08f);
    EXPECT_FLOAT_EQ(v.z, -2.0f);
    const auto r = GS::GetRotationVector(Json::parse(R"({"rotx":0,"roty":"90","rotz":"180"})"));
    EXPECT_FLOAT_EQ(r.z, 180.0f);
    // One defect per input: a missing z, a "NaN" string, an array in place of the object, an
    // object as x. A single bad field zeroes the whole vector, so the readable x=1 and y=2 of the
    // first input are lost too.
    for (const char* bad :
         {R"({"x":1,"y":2})", R"({"x":1,"y":2,"z":"NaN"})", R"([1,2,3])", R"({"x":{},"y":1,"z":1})"}) {
        const auto z = GS::GetVectorOfJson(Json::parse(bad));
        EXPECT_TRUE(z.x == 0 && z.y == 0 && z.z == 0) << bad;
    }
}

class GSTest : public BackendTest {};

TEST_F(GSTest, DeviceIdentityIsReadAtCreation) {
    EXPECT_FALSE(gs_->DEVICE_Id.empty());
    EXPECT_EQ(gs_->DEVICE_Type, "android"); // every platform other than an iPhone
    EXPECT_NE(gs_->OS_Info.find(' '), std::string::npos);
    EXPECT_TRUE(gs_->RemainingEventList.is_array());
}

TEST_F(GSTest, OpenPopupScalesInOverAFifthOfASecond) {
    auto* popup = scene()->createObject("Popup");
    popup->transform().setLocalScale(engine::Vector3::zero());
    gs_->OpenPopup(popup);
    // Five steps of 0.02 s reach the middle of the 0.2 s tween. The wide bounds only prove that
    // the scale is on its way, neither still at 0 nor already at 1.
    run(0.1, 0.02f);
    const float mid = popup->transform().localScale().x;
    EXPECT_GT(mid, 0.2f);
    EXPECT_LT(mid, 0.8f);
    run(0.2, 0.02f);
    EXPECT_FLOAT_EQ(popup->transform().localScale().x, 1.0f);
    // A pop-up destroyed mid-tween is left alone.
    auto* other = scene()->createObject("Other");
    other->transform().setLocalScale(engine::Vector3::zero());
    gs_->OpenPopup(other);
    engine::GameObject::destroy(other);
    // Runs past the tween's end with its target gone. There is no expectation here: the test
    // passes if these frames run without a crash.
    run(0.3, 0.02f);
}

TEST_F(GSTest, SignOutDeletesEveryKeyAndCredentialAndClearsTheRecord) {
    // The recorder has to exist before the sign-out, because the last check reads the login scene
    // request as the first recorded call.
    auto* bundles = addScreen<SpyLoadAssetBundle>();
    (void)bundles;
    platform::SettingsStore::instance().setString("ULT", "guest");
    platform::CredentialStore::instance().set("PASSWORD", "x");
    // The fields checked below start with non-empty values, 99 chips among them, so a reset that
    // skips one is noticed.
    gs_->_userData = {"id", "name", "e@x.io", "1", "pw", "pic", "guest", 99};
    gs_->AT = "token";
    gs_->LogOutFormTabrix();
    EXPECT_FALSE(platform::SettingsStore::instance().hasKey("ULT"));
    EXPECT_FALSE(platform::CredentialStore::instance().contains("PASSWORD"));
    EXPECT_EQ(gs_->_userData.Id, "");
    EXPECT_EQ(gs_->_userData.PassWord, "");
    EXPECT_EQ(gs_->_userData.Chips, 0);
    EXPECT_EQ(gs_->AT, "");
    EXPECT_EQ(calls().args.at(0), "login/Login");
}

TEST_F(GSTest, ALoginReplyWithNoSceneLoaderSignsInAndSaysOnceWhyTheGameSelectionDoesNotOpen) {
    receiver_->ReceiveData(Json{{"en", "SP"},
                                {"data",
                                 {{"_id", "u-1"},
                                  {"name", "P"},
                                  {"chips", 10},
                                  {"image", ""},
                                  {"dailyBonusChips", 0},
                                  {"showDailyBonus", false},
                                  {"game", "8ballPool"},
                                  {"tbid", ""}}}});
    EXPECT_EQ(gs_->_userData.Id, "u-1");
    // Exactly one error: the account is stored although the next screen cannot open, and the
    // reason is not repeated.
    EXPECT_EQ(log_.errors(), 1);
    EXPECT_NE(log_.text().find("the game selection cannot open"), std::string::npos);
}

} // namespace
} // namespace tabrix_test
