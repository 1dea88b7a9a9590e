#pragma once
// The navigation meshes baked beside the scenes of the build (scenes/<scene>.navmesh): written by
// `ragshot --bake-navigation`, checked by `--validate`, loaded by Navigation instead of built.

#include <ostream>
#include <string>

#include "platform/assets/asset_paths.h"

namespace platform {

class Build_list;
class Type_registry;

// Loads each scene of the build (or only `scene`, a name or build index, when not empty) in an
// engine of its own with a scratch store, and writes the mesh of each that has navigation
// surfaces beside it. k_exit_ok, or the exit code after a message on `err`.
int run_bake_navigation(const Type_registry& registry, const Asset_paths& assets,
                        const std::string& scene, std::ostream& out, std::ostream& err);

// For --validate: every baked file beside a scene of `build` must match the walkable geometry
// of that scene as it loads; a file beside no scene of the build gets a warning. Prints each
// fault to `err` and returns the number of errors.
size_t check_navigation_files(const Type_registry& registry, const Asset_paths& assets,
                              const Build_list& build, std::ostream& err);

}  // namespace platform
