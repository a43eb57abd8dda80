/*
 * Downloads a picture over HTTP and records in isLoaded that one arrived; the bytes are not kept.
 * LoadIMG and onDisable share a counter, and an answer counts only while it still equals the
 * number its request took.
 */
#include "game/lobby/IMGLoader.h"

#include "engine/app/Application.h"
#include "game/backend/GamesConfig.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"

namespace game {

IMGLoader::IMGLoader() = default;
IMGLoader::~IMGLoader() = default;

void IMGLoader::LoadIMG(const std::string& url) {
    if (!isActiveAndEnabled()) return;
    const std::string base = GamesConfig::Inst ? GamesConfig::Inst->_serverConfig.base_URL : std::string{};
    requestedUrl = base + url;
    // Taken before the address check, so even a load that stops there makes an earlier download's
    // answer stale.
    const int mine = ++generation_;
    if (base.rfind("http", 0) != 0) {
        // No web address chosen yet (no server choice ran): nothing to download from.
        platform::Log::error("picture: no backend web address to load it from");
        return;
    }
    if (!http_)
        http_ = std::make_unique<platform::HttpClient>(engine::Application::current().mainThread().poster());
    http_->get(requestedUrl, [this, mine](platform::HttpResponse r) {
        // With a second load started meanwhile, mine is 1 and generation_ 2: dropped.
        if (mine != generation_) return;
        if (r.error || r.status != 200 || r.body.empty()) {
            platform::Log::error("picture: download failed; the image stays as it was");
            return;
        }
        isLoaded = true;
    });
}

void IMGLoader::onDisable() {
    ++generation_;
}

} // namespace game
