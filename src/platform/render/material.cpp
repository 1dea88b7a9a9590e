/*
 * Copies materials and keeps the named ones in a map, so that asking for a name again gives the
 * same object.
 */
#include "platform/render/material.h"

namespace platform {

std::shared_ptr<Material> Material::make_instance() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = name_ + " (Instance)";
    return copy;
}

std::shared_ptr<Material> Material_library::get(const std::string& name) {
    // A new name gets an empty slot, which is filled through this reference.
    auto& slot = materials_[name];
    if (!slot) slot = std::make_shared<Material>(name);
    return slot;
}

std::shared_ptr<Material> Material_library::find(std::string_view name) const {
    // The map hashes std::string only, so the view must be converted first.
    auto it = materials_.find(std::string(name));
    return it == materials_.end() ? nullptr : it->second;
}

std::shared_ptr<Material> Material_library::add(const std::string& name, std::string shader_name,
                                                Color color) {
    auto m = std::make_shared<Material>(name, std::move(shader_name), color);
    materials_[name] = m;
    return m;
}

}  // namespace platform
