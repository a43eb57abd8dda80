/*
 * Builds the JSON requests of the backend catalogue: a builder fills its data and wraps it with an
 * event code, and sending is left to the caller. What the caller does not pass is read when the
 * request is built, from singletons such as GS and GamesConfig, from ServerSettings or from the
 * settings store. A request is therefore a snapshot, and building it earlier or later can change
 * its content. The singletons may be absent, in which case their fields go out as "" or zero.
 * TavioLogin is the one builder that also writes to the player's record.
 */
#include "game/backend/SocketEventManager.h"

#include "game/account/GS.h"
#include "game/backend/GamesConfig.h"
#include "game/backend/ServerSettings.h"
#include "game/multiplayer/ReConnectionHandler.h"
#include "game/multiplayer/TabrixController.h"
#include "platform/json/FloatText.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"
#include "platform/prefs/SettingsStore.h"

using platform::FloatText;
using platform::Json;
using platform::JsonRead;

namespace game {

namespace {
// The data need not be an object: an empty string gives {"en": "BVL", "data": ""}. It is taken by
// value so that builders can move their finished object in without a copy.
Json envelope(const std::string& code, Json data) {
    Json e = Json::object();
    e["en"] = code;
    e["data"] = std::move(data);
    return e;
}

// Only the player's record and device identity feed the builders; all empty before login.
const UserData& user() {
    // Static, because the function returns a reference that must stay valid when GS is absent.
    static const UserData empty;
    return GS::Inst ? GS::Inst->_userData : empty;
}
std::string uid() {
    return user().Id;
}
std::string deviceId() {
    return GS::Inst ? GS::Inst->DEVICE_Id : std::string{};
}
std::string deviceType() {
    return GS::Inst ? GS::Inst->DEVICE_Type : std::string{};
}
std::string osInfo() {
    return GS::Inst ? GS::Inst->OS_Info : std::string{};
}
std::string deviceInfo() {
    return GS::Inst ? GS::Inst->DEVICE_Info : std::string{};
}
std::string tableId() {
    return GS::Inst ? GS::Inst->CurrentPoolPlayingTableId : std::string{};
}
// The numeric version, 0 without GamesConfig. TavioLogin does not use this helper; it sends the
// version text.
Json appVersion() {
    return FloatText::number(GamesConfig::Inst ? GamesConfig::Inst->Version : 0.0f);
}

// Keeps list fields arrays whatever the caller passes: null, an object or a string all go out as
// [], without an error line.
Json arrayOrEmpty(const Json& v) {
    return v.is_array() ? v : Json::array();
}

// Settings are held as text, so the value is parsed first and sent as the integer 1 or 0, not as a
// JSON boolean. Text that does not parse is logged and counts as off.
int settingFlag(const char* key) {
    const std::string text = platform::SettingsStore::instance().getString(key);
    auto b = JsonRead::parseBool(text);
    if (!b) {
        platform::Log::error(std::string("setting \"") + key + "\" is not a boolean; sent as 0");
        return 0;
    }
    return *b ? 1 : 0;
}
} // namespace

// The last argument is accepted but not sent. The mail address travels as "ue" and the phone
// number as "mobile_no", whereas the phone logins below use "contact".
Json SocketEventManager::Registration(const std::string& firstName, const std::string& lastName,
                                      const std::string& emailId, const std::string& mobileNumber,
                                      const std::string& passWord, const std::string& /*ult*/) const {
    Json d = Json::object();
    d["fn"] = firstName;
    d["ln"] = lastName;
    d["mobile_no"] = mobileNumber;
    d["ue"] = emailId;
    d["pwd"] = passWord;
    return envelope("REG", std::move(d));
}

// Changes state although it is const: the password enters the player's record when the request is
// built, not when a reply arrives. Building this request without sending it still replaces the
// recorded password. Without GS the password goes into the request alone.
Json SocketEventManager::TavioLogin(const std::string& username, const std::string& password) const {
    // The account password of the record: the login reply keeps it in the credential store.
    if (GS::Inst) GS::Inst->_userData.PassWord = password;
    Json d = Json::object();
    d["username"] = username;
    d["password"] = password;
    d["deviceId"] = deviceId();
    d["serialNumber"] = "";
    d["deviceType"] = deviceType();
    d["appVersion"] = GamesConfig::Inst ? GamesConfig::Inst->VersionText : std::string{};
    return envelope("FLGN", std::move(d));
}

Json SocketEventManager::SendLogin(const std::string& name, const std::string& profileUrl,
                                   const std::string& phoneNumber, const std::string& contryCode) const {
    Json d = Json::object();
    d["deviceId"] = deviceId();
    d["name"] = name;
    d["image"] = profileUrl;
    d["contact"] = phoneNumber;
    d["countryCode"] = contryCode;
    d["deviceType"] = deviceType();
    d["appVersion"] = appVersion();
    d["token"] = "";
    return envelope("MLGN", std::move(d));
}

// The empty token field is called "devicetoken" here but "token" in SendLogin and SendSP, so the
// field sets cannot be swapped.
Json SocketEventManager::SendLoginOTP(const std::string& OTP, const std::string& phNumber,
                                      const std::string& countryCode) const {
    Json d = Json::object();
    d["otp"] = OTP;
    d["deviceId"] = deviceId();
    d["serialNumber"] = "";
    d["deviceType"] = deviceType();
    d["contact"] = phNumber;
    d["countryCode"] = countryCode;
    d["appVersion"] = appVersion();
    d["devicetoken"] = "";
    return envelope("VOTP", std::move(d));
}

// Shares the code "SP" with SocialSignUp; the fixed loginType "guest" is what marks this form.
Json SocketEventManager::SendSP(const std::string& phoneNumber, const std::string& countryCode) const {
    Json d = Json::object();
    d["deviceId"] = deviceId();
    d["contact"] = phoneNumber;
    d["countryCode"] = countryCode;
    d["deviceType"] = deviceType();
    d["appVersion"] = appVersion();
    d["token"] = "";
    d["loginType"] = "guest";
    return envelope("SP", std::move(d));
}

// The longer form of "SP". Fields the client has no value for are sent as "" instead of being left
// out, so the set of keys is the same in every request. The caller supplies both "type" and
// "loginType", and neither is checked.
Json SocketEventManager::SocialSignUp(const std::string& username, const std::string& socialid,
                                      const std::string& mailId, const std::string& loginType,
                                      const std::string& profileUrl, const std::string& type) const {
    Json d = Json::object();
    d["deviceType"] = deviceType();
    d["deviceId"] = deviceId();
    d["os"] = osInfo();
    d["appVersion"] = appVersion();
    d["speed"] = 1;
    d["dc"] = deviceInfo();
    d["nwt"] = "";
    d["SerialNumber"] = "";
    d["name"] = username;
    d["_id"] = "";
    d["pp"] = profileUrl;
    d["iv"] = "";
    d["socialId"] = socialid;
    d["from_upload"] = false;
    d["oft"] = GS::Inst ? GS::Inst->AT : std::string{};
    d["password"] = "";
    d["type"] = type;
    d["ue"] = mailId;
    d["mobile_no"] = "";
    d["loginType"] = loginType;
    d["rfc"] = "";
    d["tb_id"] = "";
    return envelope("SP", std::move(d));
}

// The data is an empty string here, as in ALLF, LPR and RL, whereas SendEmptyData sends an empty
// object. The two forms differ on the wire.
Json SocketEventManager::BVL() const {
    return envelope("BVL", "");
}

Json SocketEventManager::PLAYPOOL(int Fee, const std::string& tableId, TabrixSelectionType _selectionGameType,
                                  const std::string& levelType) const {
    Json d = Json::object();
    d["uid"] = uid();
    d["bv"] = Fee;
    d["tbid"] = tableId;
    d["leveltype"] = levelType;
    // A selection other than these two gives an empty pooltype and no error, so a new game type
    // needs its own case here.
    d["pooltype"] = _selectionGameType == TabrixSelectionType::EightBallPool  ? "8ballpool"
                    : _selectionGameType == TabrixSelectionType::NineBallPool ? "9ballpool"
                                                                              : "";
    return envelope("PLAYPOOL", std::move(d));
}

Json SocketEventManager::RPOOL(const std::string& tbaleId, const std::string& gameType) const {
    Json d = Json::object();
    d["_id"] = tbaleId;
    d["gt"] = gameType;
    return envelope("RPOOL", std::move(d));
}

// The direction is sent as given, neither normalised nor range-checked: (0, 0, 1) goes out as
// shortdirectionX 0, shortdirectionY 0 and shortdirectionZ 1.
Json SocketEventManager::TAKESHORT(engine::Vector3 ShortDirection, float shortForce) const {
    Json d = Json::object();
    d["uid"] = uid();
    d["shortdirectionX"] = FloatText::number(ShortDirection.x);
    d["shortdirectionY"] = FloatText::number(ShortDirection.y);
    d["shortdirectionZ"] = FloatText::number(ShortDirection.z);
    d["shortForce"] = FloatText::number(shortForce);
    return envelope("TAKESHORT", std::move(d));
}

// Combines the caller's lists with the two group owners, which come from ReConnectionHandler and
// must be up to date there before this is called. isBallDecided is passed through and not derived
// from those owners. With a null potedBallList and no handler, the request carries
// "potedballList": [] and both owner ids as "".
Json SocketEventManager::TURNPASS(const std::string& turnID, const Json& ballPosList,
                                  const Json& potedBallList, const Json& solidBallList,
                                  const Json& stripesBallList, bool isBallDecided,
                                  const Json& availableballList) const {
    Json d = Json::object();
    d["tid"] = turnID;
    d["isballdecided"] = isBallDecided;
    d["finalballposlist"] = arrayOrEmpty(ballPosList);
    d["potedballList"] = arrayOrEmpty(potedBallList);
    d["solidballList"] = arrayOrEmpty(solidBallList);
    d["stripesballList"] = arrayOrEmpty(stripesBallList);
    d["availableballList"] = arrayOrEmpty(availableballList);
    d["solidballuserid"] = ReConnectionHandler::Inst ? ReConnectionHandler::Inst->SolidUserId : std::string{};
    d["stripesballuserid"] =
        ReConnectionHandler::Inst ? ReConnectionHandler::Inst->StripesUserId : std::string{};
    return envelope("TURNPASS", std::move(d));
}

// Uses the same "finalballposlist" key as TURNPASS but carries neither a turn id nor the player's
// id.
Json SocketEventManager::FINALBALLSPOS(const Json& ballList) const {
    Json d = Json::object();
    d["finalballposlist"] = arrayOrEmpty(ballList);
    return envelope("FINALBALLSPOS", std::move(d));
}

Json SocketEventManager::POTEDBALL(const Json& potedBallList) const {
    Json d = Json::object();
    d["uid"] = uid();
    d["potedballList"] = arrayOrEmpty(potedBallList);
    return envelope("POTEDBALL", std::move(d));
}

Json SocketEventManager::STRIPSBALL(const Json& stripesList) const {
    Json d = Json::object();
    d["uid"] = uid();
    d["stripesballList"] = arrayOrEmpty(stripesList);
    return envelope("STRIPSBALL", std::move(d));
}

Json SocketEventManager::SOLIDBALL(const Json& solidBallList) const {
    Json d = Json::object();
    d["uid"] = uid();
    d["solidballList"] = arrayOrEmpty(solidBallList);
    return envelope("SOLIDBALL", std::move(d));
}

namespace {
// Covers the requests whose data has one text field: single("SMT", "msg", "hi") gives {"en":
// "SMT", "data": {"msg": "hi"}}.
Json single(const char* code, const char* key, const std::string& value) {
    Json d = Json::object();
    d[key] = value;
    return envelope(code, std::move(d));
}
} // namespace

Json SocketEventManager::BALLSTABLE() const {
    return single("BALLSTABLE", "uid", uid());
}
Json SocketEventManager::UUN(const std::string& ename) const {
    return single("UUN", "name", ename);
}
Json SocketEventManager::GACM() const {
    return envelope("GQCM", "");
}
Json SocketEventManager::SMT(const std::string& msg) const {
    return single("SMT", "msg", msg);
}

// The table id comes from GS, so the request must be built while GS still holds the table being
// played.
Json SocketEventManager::SEMOJI(int imojiId) const {
    Json d = Json::object();
    d["t_id"] = tableId();
    d["eid"] = imojiId;
    return envelope("SEMOJI", std::move(d));
}

// The stored keys and the sent names differ: "SoundOn" is read and "enableSound" is sent. All
// three flags go out together, so a change to one switch resends the others as stored.
Json SocketEventManager::SEND_UGS() const {
    Json d = Json::object();
    d["enableSound"] = settingFlag("SoundOn");
    d["enableMusic"] = settingFlag("MusicOn");
    d["enableVibration"] = settingFlag("VibrationOn");
    return envelope("UGS", std::move(d));
}

Json SocketEventManager::MP() const {
    return single("MP", "uid", uid());
}

// The uid is the caller's argument, unlike MP or WUL, which take the player's own id from the
// record. Table and boot value are read from the current state, so build this before either is
// reset; without TabrixController the boot value is 0.
Json SocketEventManager::WD(const std::string& userId) const {
    Json d = Json::object();
    d["uid"] = userId;
    d["t_id"] = tableId();
    d["boot"] =
        FloatText::shortest(TabrixController::Inst ? TabrixController::Inst->CurrentPlaingBootValue : 0.0);
    return envelope("WD", std::move(d));
}

Json SocketEventManager::WUL() const {
    return single("WUL", "uid", uid());
}
Json SocketEventManager::POOLL() const {
    return single("POOLL", "uid", uid());
}
Json SocketEventManager::SU(const std::string& uniqueID) const {
    return single("SU", "unique_id", uniqueID);
}
// SR, AB and RBR have the same body, {"oid": oppId}; the event code alone tells them apart.
Json SocketEventManager::SR(const std::string& oppId) const {
    return single("SR", "oid", oppId);
}
Json SocketEventManager::ALLF() const {
    return envelope("ALLF", "");
}
Json SocketEventManager::LPR() const {
    return envelope("LPR", "");
}
Json SocketEventManager::AB(const std::string& oppId) const {
    return single("AB", "oid", oppId);
}
Json SocketEventManager::RBR(const std::string& oppId) const {
    return single("RBR", "oid", oppId);
}
Json SocketEventManager::FS(const std::string& feedbackMsg) const {
    return single("FS", "FeedBackText", feedbackMsg);
}
Json SocketEventManager::GAF() const {
    return single("GAF", "uid", uid());
}
// The code is taken from GS, so it must be stored there before this is built; without GS it goes
// out as "".
Json SocketEventManager::RU() const {
    return single("RU", "code", GS::Inst ? GS::Inst->RFCCode : std::string{});
}
Json SocketEventManager::RL() const {
    return envelope("RL", "");
}
// The argument is sent unchanged under "avatarId", and the event code is "UPAV", not the method's
// name.
Json SocketEventManager::SEND_UPAV_DATA(const std::string& URL) const {
    return single("UPAV", "avatarId", URL);
}
// The caller chooses the event code, and it is not checked against the catalogue.
Json SocketEventManager::SendEmptyData(const std::string& eventName) const {
    return envelope(eventName, Json::object());
}

// Reading the settings may load the settings file if nothing has used them yet. With no code
// configured, "otp" goes out as "".
Json SocketEventManager::SendOTP(const std::string& mobileNum) const {
    Json d = Json::object();
    d["mobile_no"] = mobileNum;
    d["otp"] = ServerSettings::current().vmobileOtp;
    return envelope("VMOBILE", std::move(d));
}

// Starts from SendOTP so that both requests share one layout, then overwrites the configured code.
// With "123456" typed, data.otp is "123456" whatever the settings hold.
Json SocketEventManager::VerifyMobile(const std::string& mobileNum, const std::string& otp) const {
    Json request = SendOTP(mobileNum);
    request["data"]["otp"] = otp;
    return request;
}

Json SocketEventManager::SendForgotPassword(const std::string& mailId) const {
    Json d = Json::object();
    d["ue"] = mailId;
    return envelope("FPWD", std::move(d));
}

// Uses the same keys as REG for the mail address and the password, "ue" and "pwd".
Json SocketEventManager::SendResetPassword(const std::string& mailId, const std::string& otp,
                                           const std::string& passWord) const {
    Json d = Json::object();
    d["ue"] = mailId;
    d["otp"] = otp;
    d["pwd"] = passWord;
    return envelope("RPWD", std::move(d));
}

// Unlike SMT, which sends the message alone as "msg", this adds the table id and names the message
// "text".
Json SocketEventManager::SMIT(const std::string& msg) const {
    Json d = Json::object();
    d["t_id"] = tableId();
    d["text"] = msg;
    return envelope("SMIT", std::move(d));
}

// Returns a bare entry without an envelope. Entries must be gathered in an array before they go to
// a list parameter: a lone entry given to FINALBALLSPOS is not an array and would be sent as [].
// Position and rotation use separate keys, so position (1, 0, 2) fills x, y and z while the angles
// fill rotx, roty and rotz.
Json SocketEventManager::BallState(const std::string& ballName, engine::Vector3 position,
                                   engine::Vector3 eulerDegrees) {
    Json b = Json::object();
    b["ballName"] = ballName;
    b["x"] = FloatText::number(position.x);
    b["y"] = FloatText::number(position.y);
    b["z"] = FloatText::number(position.z);
    b["rotx"] = FloatText::number(eulerDegrees.x);
    b["roty"] = FloatText::number(eulerDegrees.y);
    b["rotz"] = FloatText::number(eulerDegrees.z);
    return b;
}

} // namespace game
