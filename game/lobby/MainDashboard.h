#pragma once
#include "engine/scene/Singleton.h"
#include "game/lobby/PoolTableData.h"
#include "platform/json/Json.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The eight-ball dashboard: the table tiers with their prize and entry fee, practice and back.
class MainDashboard : public engine::Singleton<MainDashboard> {
  public:
    /// One record per tier entry of every tier list shown; never cleared while the scene lives.
    std::vector<PoolTableData> _PoolTableData;

    /// One row of the tier table: the backend's "leveltype", the dashboard object, the tier name
    /// and the button that chooses it ("" for none).
    struct Tier {
        std::string_view levelType, object, tierName, button;
    };
    /// The tier of a backend "leveltype", or nullopt for one the dashboard does not show.
    [[nodiscard]] static std::optional<Tier> tierOfLevel(std::string_view levelType);
    /// The tier a button chooses, or nullopt.
    [[nodiscard]] static std::optional<Tier> tierOfButton(std::string_view button);

    /// Keeps the screen awake, then fills the tiers.
    void SetDashboardOptionData();
    /// Fills the tiers from the table controller's last tier list, in order; an entry that does
    /// not read ends the fill there with one error line, the entries before it stay.
    void SetBootValueBasedOnLevel();
    /// One tier entry: recorded and shown on its dashboard object; an unknown level is ignored.
    /// False when the dashboard object or its texts are missing.
    bool SetLevel(const std::string& levelType, double prize, double fee);
    /// The table controller's boot value becomes the fee of the last record of `tableType`.
    void SetCurrentBootValueOnUserSelection(const std::string& tableType);
    /// The dashboard's buttons, after the click sound.
    void OnClickButton(const std::string& btnName);
    /// Press and release looks of the buttons that have them.
    void OnPointerEnterOnButtton(const std::string& btnName);
    void OnPointerExitOnButton(const std::string& btnName);

  private:
    void setLook(const std::string& btnName, bool pressed);
};

} // namespace game
