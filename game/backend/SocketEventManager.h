#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Singleton.h"
#include "game/core/TabrixSelectionType.h"
#include "platform/json/Json.h"

#include <string>

namespace game {

/// One builder per backend request. Each returns the envelope {"en": code, "data": {...}} with
/// its fields in the backend's order and sends nothing; callers hand it to SocketHandler.SendData.
/// Builders do not validate: a missing source value goes out as "".
class SocketEventManager : public engine::Singleton<SocketEventManager> {
  public:
    [[nodiscard]] platform::Json Registration(const std::string& firstName, const std::string& lastName,
                                              const std::string& emailId, const std::string& mobileNumber,
                                              const std::string& passWord, const std::string& ult) const;
    /// Also sets the record's password, which the login reply then keeps (protected storage).
    [[nodiscard]] platform::Json TavioLogin(const std::string& username, const std::string& password) const;
    [[nodiscard]] platform::Json SendLogin(const std::string& name, const std::string& profileUrl,
                                           const std::string& phoneNumber,
                                           const std::string& contryCode) const;
    [[nodiscard]] platform::Json SendLoginOTP(const std::string& OTP, const std::string& phNumber,
                                              const std::string& countryCode) const;
    [[nodiscard]] platform::Json SendSP(const std::string& phoneNumber, const std::string& countryCode) const;
    [[nodiscard]] platform::Json SocialSignUp(const std::string& username, const std::string& socialid,
                                              const std::string& mailId, const std::string& loginType,
                                              const std::string& profileUrl, const std::string& type) const;
    [[nodiscard]] platform::Json BVL() const;
    [[nodiscard]] platform::Json PLAYPOOL(int Fee, const std::string& tableId,
                                          TabrixSelectionType _selectionGameType,
                                          const std::string& levelType) const;
    [[nodiscard]] platform::Json RPOOL(const std::string& tbaleId, const std::string& gameType) const;
    [[nodiscard]] platform::Json TAKESHORT(engine::Vector3 ShortDirection, float shortForce) const;
    [[nodiscard]] platform::Json TURNPASS(const std::string& turnID, const platform::Json& ballPosList,
                                          const platform::Json& potedBallList,
                                          const platform::Json& solidBallList,
                                          const platform::Json& stripesBallList, bool isBallDecided,
                                          const platform::Json& availableballList) const;
    [[nodiscard]] platform::Json FINALBALLSPOS(const platform::Json& ballList) const;
    [[nodiscard]] platform::Json POTEDBALL(const platform::Json& potedBallList) const;
    [[nodiscard]] platform::Json STRIPSBALL(const platform::Json& stripesList) const;
    [[nodiscard]] platform::Json SOLIDBALL(const platform::Json& solidBallList) const;
    [[nodiscard]] platform::Json BALLSTABLE() const;
    [[nodiscard]] platform::Json UUN(const std::string& ename) const;
    [[nodiscard]] platform::Json GACM() const;
    [[nodiscard]] platform::Json SMT(const std::string& msg) const;
    [[nodiscard]] platform::Json SEMOJI(int imojiId) const;
    [[nodiscard]] platform::Json SEND_UGS() const;
    [[nodiscard]] platform::Json MP() const;
    [[nodiscard]] platform::Json WD(const std::string& userId) const;
    [[nodiscard]] platform::Json WUL() const;
    [[nodiscard]] platform::Json POOLL() const;
    [[nodiscard]] platform::Json SU(const std::string& uniqueID) const;
    [[nodiscard]] platform::Json SR(const std::string& oppId) const;
    [[nodiscard]] platform::Json ALLF() const;
    [[nodiscard]] platform::Json LPR() const;
    [[nodiscard]] platform::Json AB(const std::string& oppId) const;
    [[nodiscard]] platform::Json RBR(const std::string& oppId) const;
    [[nodiscard]] platform::Json FS(const std::string& feedbackMsg) const;
    [[nodiscard]] platform::Json GAF() const;
    [[nodiscard]] platform::Json RU() const;
    [[nodiscard]] platform::Json RL() const;
    [[nodiscard]] platform::Json SEND_UPAV_DATA(const std::string& URL) const;
    [[nodiscard]] platform::Json SendEmptyData(const std::string& eventName) const;
    /// Defined by the catalogue but sent by no screen. The code comes from the server settings.
    [[nodiscard]] platform::Json SendOTP(const std::string& mobileNum) const;
    [[nodiscard]] platform::Json SMIT(const std::string& msg) const;

    /// The verification screen's "confirm": "VMOBILE" with the code the player typed.
    [[nodiscard]] platform::Json VerifyMobile(const std::string& mobileNum, const std::string& otp) const;
    /// Password recovery: "FPWD" {"ue"} asks for a reset code, "RPWD" {"ue", "otp", "pwd"} sets
    /// the new password with it.
    [[nodiscard]] platform::Json SendForgotPassword(const std::string& mailId) const;
    [[nodiscard]] platform::Json SendResetPassword(const std::string& mailId, const std::string& otp,
                                                   const std::string& passWord) const;

    /// One ball state entry {"ballName","x","y","z","rotx","roty","rotz"}.
    [[nodiscard]] static platform::Json BallState(const std::string& ballName, engine::Vector3 position,
                                                  engine::Vector3 eulerDegrees);
};

} // namespace game
