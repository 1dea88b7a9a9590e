#pragma once
// Class-wide geometry helpers offered to scene code: searches by distance, collection
// conversion, obstacle tests by line cast, and a percentage conversion. Never instantiated.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/math/vec.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/transform.h"

// A fixed-length array whose length is set when it is made.
template <class T>
class Fixed_array {
  public:
    explicit Fixed_array(size_t size)
        : items_(size ? std::make_unique<T[]>(size) : nullptr), size_(size) {}

    size_t size() const { return size_; }
    T& operator[](size_t i) { return items_[i]; }
    const T& operator[](size_t i) const { return items_[i]; }
    T* begin() { return items_.get(); }
    T* end() { return items_.get() + size_; }
    const T* begin() const { return items_.get(); }
    const T* end() const { return items_.get() + size_; }

  private:
    std::unique_ptr<T[]> items_;
    size_t size_;
};

class Game_calculator {
  public:
    Game_calculator() = delete;

    // The nearest (or, with `_nearest` false, the farthest) of `_objects_array` by 3D distance
    // from `_main_object`'s world position; ties keep the earlier one. Null entries are skipped;
    // null when there is no other.
    static platform::Transform* Find_by_distance_object_XYZ(
        const platform::Transform& _main_object,
        const std::vector<platform::Transform*>& _objects_array, bool _nearest);
    static platform::Transform* Find_by_distance_object_XYZ(
        platform::Vec3 _main_point, const std::vector<platform::Transform*>& _objects_array,
        bool _nearest);
    // The same by distance in the x-y plane (z ignored).
    static platform::Transform* Find_by_distance_object_XY(
        const platform::Transform& _main_object,
        const std::vector<platform::Transform*>& _objects_array, bool _nearest);
    static platform::Transform* Find_by_distance_object_XY(
        platform::Vec3 _main_point, const std::vector<platform::Transform*>& _objects_array,
        bool _nearest);
    // The same by distance in the x-z (ground) plane (height ignored).
    static platform::Transform* Find_by_distance_object_XZ(
        const platform::Transform& _main_object,
        const std::vector<platform::Transform*>& _objects_array, bool _nearest);
    static platform::Transform* Find_by_distance_object_XZ(
        platform::Vec3 _main_point, const std::vector<platform::Transform*>& _objects_array,
        bool _nearest);

    // A new fixed array with the list's elements in the same order.
    template <class T>
    static Fixed_array<T> Convert_from_List_to_Array(const std::vector<T>& list) {
        Fixed_array<T> out(list.size());
        for (size_t i = 0; i < list.size(); ++i) out[i] = list[i];
        return out;
    }
    // A new list with the array's elements in the same order.
    template <class T>
    static std::vector<T> Convert_from_Array_to_List(const Fixed_array<T>& array) {
        return std::vector<T>(array.begin(), array.end());
    }

    // True when a collider lies on the segment between the two world positions, on the layers
    // that queries test by default; trigger colliders count as the physics setting says.
    static bool Checking_obstacles_between_two_objects(const platform::Transform& _main_object,
                                                       const platform::Transform& _target);
    // The same, counting only colliders on layer (`_layer` modulo 32).
    static bool Checking_obstacles_between_two_objects(const platform::Transform& _main_object,
                                                       const platform::Transform& _target,
                                                       platform::Layer_mask _layer);

    // `_value` / 100.
    static float Integer_convert_to_percentage(float _value);
};
