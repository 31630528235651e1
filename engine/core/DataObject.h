#pragma once
namespace engine {

/// Root of the plain polymorphic behaviours that designers pick per list entry (movement modes,
/// input modes, effector properties, ...). The type registry creates them by name from data.
class DataObject {
public:
    virtual ~DataObject() = default;
};

}  // namespace engine
