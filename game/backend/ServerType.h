#pragma once

namespace game {

/// Backend tier of a build.
enum class ServerType { Live = 0, Dev = 1, Local = 2 };

} // namespace game
