#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Singleton.h"
#include "game/core/Json.h"
#include "game/core/TabrixSelectionType.h"

#include <string>

namespace game {

/// One builder per backend request. Each returns the envelope {"en": code, "data": {...}} with
/// its fields in the backend's order and sends nothing; callers hand it to SocketHandler.SendData.
/// Builders do not validate: a missing source value goes out as "".
class SocketEventManager : public engine::Singleton<SocketEventManager> {
  public:
    [[nodiscard]] Json Registration(const std::string& firstName, const std::string& lastName,
                                    const std::string& emailId, const std::string& mobileNumber,
                                    const std::string& passWord, const std::string& ult) const;
    /// Also sets the record's password, which the login reply then keeps (protected storage).
    [[nodiscard]] Json TavioLogin(const std::string& username, const std::string& password) const;
    [[nodiscard]] Json SendLogin(const std::string& name, const std::string& profileUrl,
                                 const std::string& phoneNumber, const std::string& contryCode) const;
    [[nodiscard]] Json SendLoginOTP(const std::string& OTP, const std::string& phNumber,
                                    const std::string& countryCode) const;
    [[nodiscard]] Json SendSP(const std::string& phoneNumber, const std::string& countryCode) const;
    [[nodiscard]] Json SocialSignUp(const std::string& username, const std::string& socialid,
                                    const std::string& mailId, const std::string& loginType,
                                    const std::string& profileUrl, const std::string& type) const;
    [[nodiscard]] Json BVL() const;
    [[nodiscard]] Json PLAYPOOL(int Fee, const std::string& tableId, TabrixSelectionType _selectionGameType,
                                const std::string& levelType) const;
    [[nodiscard]] Json RPOOL(const std::string& tbaleId, const std::string& gameType) const;
    [[nodiscard]] Json TAKESHORT(engine::Vector3 ShortDirection, float shortForce) const;
    [[nodiscard]] Json TURNPASS(const std::string& turnID, const Json& ballPosList, const Json& potedBallList,
                                const Json& solidBallList, const Json& stripesBallList, bool isBallDecided,
                                const Json& availableballList) const;
    [[nodiscard]] Json FINALBALLSPOS(const Json& ballList) const;
    [[nodiscard]] Json POTEDBALL(const Json& potedBallList) const;
    [[nodiscard]] Json STRIPSBALL(const Json& stripesList) const;
    [[nodiscard]] Json SOLIDBALL(const Json& solidBallList) const;
    [[nodiscard]] Json BALLSTABLE() const;
    [[nodiscard]] Json UUN(const std::string& ename) const;
    [[nodiscard]] Json GACM() const;
    [[nodiscard]] Json SMT(const std::string& msg) const;
    [[nodiscard]] Json SEMOJI(int imojiId) const;
    [[nodiscard]] Json SEND_UGS() const;
    [[nodiscard]] Json MP() const;
    [[nodiscard]] Json WD(const std::string& userId) const;
    [[nodiscard]] Json WUL() const;
    [[nodiscard]] Json POOLL() const;
    [[nodiscard]] Json SU(const std::string& uniqueID) const;
    [[nodiscard]] Json SR(const std::string& oppId) const;
    [[nodiscard]] Json ALLF() const;
    [[nodiscard]] Json LPR() const;
    [[nodiscard]] Json AB(const std::string& oppId) const;
    [[nodiscard]] Json RBR(const std::string& oppId) const;
    [[nodiscard]] Json FS(const std::string& feedbackMsg) const;
    [[nodiscard]] Json GAF() const;
    [[nodiscard]] Json RU() const;
    [[nodiscard]] Json RL() const;
    [[nodiscard]] Json SEND_UPAV_DATA(const std::string& URL) const;
    [[nodiscard]] Json SendEmptyData(const std::string& eventName) const;
    /// Defined by the catalogue but sent by no screen. The code comes from the server settings.
    [[nodiscard]] Json SendOTP(const std::string& mobileNum) const;
    [[nodiscard]] Json SMIT(const std::string& msg) const;

    /// The verification screen's "confirm": "VMOBILE" with the code the player typed.
    [[nodiscard]] Json VerifyMobile(const std::string& mobileNum, const std::string& otp) const;
    /// Password recovery: "FPWD" {"ue"} asks for a reset code, "RPWD" {"ue", "otp", "pwd"} sets
    /// the new password with it.
    [[nodiscard]] Json SendForgotPassword(const std::string& mailId) const;
    [[nodiscard]] Json SendResetPassword(const std::string& mailId, const std::string& otp,
                                         const std::string& passWord) const;

    /// One ball state entry {"ballName","x","y","z","rotx","roty","rotz"}.
    [[nodiscard]] static Json BallState(const std::string& ballName, engine::Vector3 position,
                                        engine::Vector3 eulerDegrees);
};

} // namespace game
