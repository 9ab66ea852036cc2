#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kesto {

class SpriteContainer;
struct EventDestroyingLayerArgListType;
struct XmlElement;

// One aircraft model of the plane-landing game, its units converted when it
// is read: climb rates and altitudes from feet to thousands of feet,
// accelerations scaled by 5.
struct PlaneModel {
    PlaneModel() = default;
    explicit PlaneModel(const XmlElement* element);

    std::u16string model = u"C000";
    std::u16string modelClass = u"0";
    std::u16string engine = u"0";
    std::uint32_t cat = 0;
    float climb = 0.0f;
    float descend = 0.0f;
    float turn = 0.0f;
    float accel = 0.0f;
    float decel = 0.0f;
    float approachSpeed = 0.0f;
    float stallSpeed = 0.0f;
    std::uint32_t maxAlt = 0;
    std::uint32_t halfAlt = 0;
    float maxVel = 0.0f;
    float approachCap = 0.0f;
    float maxClimb = 0.0f;
    float maxVelCap = 0.0f;
};

// The models of every "plane_set" by set name, in document order.
std::map<std::string, std::vector<PlaneModel>>& planeSets();
// The call signs of every "plane" child of every set, in document order.
std::vector<std::u16string>& planeCallSigns();

namespace resourceItems {

// What a "plane_set" element leaves in its slot: it empties every set and
// the call signs when the container that loaded it is destroyed, and then
// deletes itself.
class PlaneSet {
public:
    explicit PlaneSet(SpriteContainer* owner);
    ~PlaneSet();
    PlaneSet(const PlaneSet&) = delete;
    PlaneSet& operator=(const PlaneSet&) = delete;

    // The models of the named set; an empty set is made for a new name.
    static std::vector<PlaneModel>& planes(const std::string& setName);

    SpriteContainer* owner;

private:
    void onDestroyingLayer(const EventDestroyingLayerArgListType& args);

    int destroyingLayerConnection_ = 0;
};

} // namespace resourceItems

// The resource item "plane_set".
void registerPlaneSetItem();

} // namespace kesto
