/*
 * Turns a panel type into its name; a value outside the enumerators, such as 7 cast to PanelType,
 * gives "Unknown".
 */
#include "ui/panels/PanelType.h"

namespace GameAssets::Scripts {

std::string_view ToString(PanelType type) {
    switch (type) {
        case PanelType::Main:
            return "Main";
        case PanelType::InGame:
            return "InGame";
        case PanelType::Success:
            return "Success";
        case PanelType::Fail:
            return "Fail";
    }
    return "Unknown";
}

}  // namespace GameAssets::Scripts
