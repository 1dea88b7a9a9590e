/*
 * Picks the folder media is read from: the root held by the scene manager's loader, or the default
 * root when the engine, manager or loader is absent.
 */
#include "platform/scene/engine_assets.h"

#include "platform/assets/asset_paths.h"
#include "platform/scene/scene_manager.h"

namespace platform {

std::filesystem::path media_root(const Engine* engine) {
    if (engine) {
        if (auto* manager = engine->find_subsystem<Scene_manager>(); manager && manager->loader())
            return manager->loader()->assets().root();
    }
    return Asset_paths::default_root();
}

std::filesystem::path streaming_assets_path(const Engine* engine) {
    return media_root(engine) / "StreamingAssets";
}

}  // namespace platform
