#pragma once
#include "engine/scene/Event.h"
#include "engine/scene/Singleton.h"

#include <string>
#include <string_view>

namespace game {

/// App-wide names, input validation and the chips and name notifications.
class GlobalClass : public engine::Singleton<GlobalClass> {
  public:
    // Scene names.
    static constexpr std::string_view Pool = "Pool";
    static constexpr std::string_view Pool_Dashboard = "EightBallPoolDashboard";
    static constexpr std::string_view GameSelection = "GameSelection";
    static constexpr std::string_view Login = "Login";

    // Resource folders inside the built-in resources.
    static constexpr std::string_view dashboardFolder = "sprites/dashboard/";
    static constexpr std::string_view MainDashBoardFolderEightBallPool = "sprites/dashboard_eightballpool/";
    static constexpr std::string_view PrefabeFolder = "_prefabs/";

    /// The characters the JSON reading rule trims off both ends of a value's text.
    static constexpr std::string_view trim = "\"";

    static constexpr std::string_view MatchEmailPattern =
        R"(^(([\w-]+\.)+[\w-]+|([a-zA-Z]{1}|[\w-]{2,}))@((([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])){1}|([a-zA-Z]+[\w-]+\.)+[a-zA-Z]{2,4})$)";

    /// Where the sprites last loaded for the player and the opponent came from (URL or file);
    /// later screens show them without loading again. Leaving a match clears the opponent's.
    std::string _userProfile;
    std::string _opponentProfile;

    /// Raised with the new balance when the player's chips change.
    static inline engine::Event<double> OnupdateChips;
    /// Raised when the player's name changes.
    static inline engine::Event<> OnupdateName;

    static void UpdateChips(double val);
    static void UpdateNames();
    /// The name of the active scene.
    [[nodiscard]] static std::string GetCurrentScene();

    /// An e-mail address: dotted words, one letter or 2+ word characters, '@', then a dotted IPv4
    /// address or dotted labels ending in 2 to 4 letters. An empty text counts as missing.
    [[nodiscard]] static bool IsValidEmail(std::string_view email);
    /// At least 8 characters and no space.
    [[nodiscard]] static bool IsValidPassword(std::string_view password);
    /// At least one Latin letter.
    [[nodiscard]] static bool IsOneAlpha(std::string_view alpha);
    /// Exactly ten decimal digits.
    [[nodiscard]] static bool IsMobileNumberAlso(std::string_view number);
    /// Exactly six decimal digits.
    [[nodiscard]] static bool IsValidOtp(std::string_view number);
};

} // namespace game
