// Colliders: from ShapeDef lists to Bullet shapes, and the inertia that goes with them.

#include "engine/core/Log.h"
#include "engine/physics/ShapeDef.h"
#include "engine/physics/internal/WorldImpl.h"

#include <cmath>
#include <string>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

namespace engine::physics {

ShapeDef ShapeDef::box(glm::vec3 halfExtents, glm::vec3 centre) {
    ShapeDef def;
    def.kind = ShapeKind::Box;
    def.halfExtents = halfExtents;
    def.centre = centre;
    return def;
}

ShapeDef ShapeDef::sphere(float radius, glm::vec3 centre) {
    ShapeDef def;
    def.kind = ShapeKind::Sphere;
    def.radius = radius;
    def.centre = centre;
    return def;
}

// The height covers the whole capsule, caps included; makeShape converts it to Bullet's measure.
ShapeDef ShapeDef::capsule(float radius, float height, Axis axis, glm::vec3 centre) {
    ShapeDef def;
    def.kind = ShapeKind::Capsule;
    def.radius = radius;
    def.height = height;
    def.axis = axis;
    def.centre = centre;
    return def;
}

ShapeDef ShapeDef::triangleMesh(std::shared_ptr<const TriangleMesh> mesh) {
    ShapeDef def;
    def.kind = ShapeKind::Mesh;
    def.mesh = std::move(mesh);
    return def;
}

namespace {

// Smallest size a collider may have (metres): below this Bullet's margins and GJK lose meaning.
constexpr float kMinSize = 0.001f;

// NaN, infinite, negative and too small sizes become kMinSize with an error logged, so a bad size
// shrinks the collider but does not drop it.
float validSize(float value, const char* field) {
    if (std::isfinite(value) && value >= kMinSize) return value;
    log::error(std::string("PhysicsWorld.createBody: collider ") + field + " " +
               std::to_string(value) + " is not a size >= 0.001 m; using 0.001 m");
    return kMinSize;
}

// Returns null when the collider has to be skipped. The body is changed only after the checks have
// passed, so a rejected mesh leaves nothing behind in it.
std::unique_ptr<btCollisionShape> makeMesh(Body& body, const ShapeDef& def) {
    const TriangleMesh* mesh = def.mesh.get();
    if (!mesh || mesh->indices.empty() || mesh->indices.size() % 3 != 0) {
        log::error("PhysicsWorld.createBody: mesh collider has no triangles (index count must be a "
                   "positive multiple of 3); collider skipped");
        return nullptr;
    }
    // Bullet does not check indices against the vertex count. With 4 vertices, 0 to 3 pass and 4
    // is refused. Since there is at least one index, passing this loop also proves that
    // vertices[0] exists for the address taken below.
    for (uint32_t index : mesh->indices) {
        if (index >= mesh->vertices.size()) {
            log::error("PhysicsWorld.createBody: mesh collider index " + std::to_string(index) +
                       " is out of range (" + std::to_string(mesh->vertices.size()) +
                       " vertices); collider skipped");
            return nullptr;
        }
    }
    if (body.motion == BodyMotion::Dynamic) {
        log::error("PhysicsWorld.createBody: mesh colliders need a static or kinematic body; "
                   "collider skipped");
        return nullptr;
    }
    // The vertex stride handed over is sizeof(glm::vec3), and Bullet reads three btScalar from
    // each vertex. A build with double precision btScalar would misread the floats, so it stops
    // here.
    static_assert(sizeof(glm::vec3) == 3 * sizeof(btScalar), "vertices are passed to Bullet as is");
    // Bullet reads the arrays in place and never writes them for a static BVH.
    auto array = std::make_unique<btTriangleIndexVertexArray>(
        int(mesh->indices.size() / 3), reinterpret_cast<int*>(const_cast<uint32_t*>(mesh->indices.data())),
        int(3 * sizeof(uint32_t)), int(mesh->vertices.size()),
        const_cast<btScalar*>(&mesh->vertices[0].x), int(sizeof(glm::vec3)));
    // The flags ask for quantized bounding boxes and for the BVH to be built now, which reads the
    // arrays during this call.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true, true);
    // The shape holds a plain pointer to the index/vertex array, and that array points into the
    // TriangleMesh. The body keeps both so that they last as long as the shape does.
    body.meshArrays.push_back(std::move(array));
    body.meshes.push_back(def.mesh);
    body.hasMesh = true;
    return shape;
}

std::unique_ptr<btCollisionShape> makeShape(Body& body, const ShapeDef& def) {
    switch (def.kind) {
        case ShapeKind::Box: {
            glm::vec3 half(validSize(def.halfExtents.x, "half extent x"),
                           validSize(def.halfExtents.y, "half extent y"),
                           validSize(def.halfExtents.z, "half extent z"));
            return std::make_unique<btBoxShape>(toBt(half));
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(validSize(def.radius, "radius"));
        case ShapeKind::Capsule: {
            float radius = validSize(def.radius, "radius");
            float height = std::isfinite(def.height) ? def.height : 0.0f;
            // The caps alone take up 2·radius, so a smaller height would give a negative distance
            // between their centres. With radius 0.5 and height 0.6, the height becomes 1.0 and
            // the distance 0; with height 2.0 the distance is 1.0.
            if (height < 2.0f * radius) {
                log::warning("PhysicsWorld.createBody: capsule height " + std::to_string(def.height) +
                             " m is below twice the radius; using a sphere-capsule of height 2·radius");
                height = 2.0f * radius;
            }
            // Bullet's height is the distance between the cap centres.
            float between = height - 2.0f * radius;
            switch (def.axis) {
                case Axis::X: return std::make_unique<btCapsuleShapeX>(radius, between);
                case Axis::Z: return std::make_unique<btCapsuleShapeZ>(radius, between);
                case Axis::Y: break;
            }
            // Bullet's plain capsule lies along Y, which is why Axis::Y breaks out of the switch
            // to here.
            return std::make_unique<btCapsuleShape>(radius, between);
        }
        case ShapeKind::Mesh:
            return makeMesh(body, def);
    }
    return nullptr;
}

bool isFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Bullet expects unit quaternions, so the rotation is normalised. One that is near zero or not
// finite has no usable direction and becomes identity, and a centre that is not finite becomes the
// origin.
btTransform localTransform(const ShapeDef& def) {
    glm::quat q = def.rotation;
    float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    btQuaternion rotation = std::isfinite(length) && length > 1e-6f
                                ? toBt(q) / length
                                : btQuaternion::getIdentity();
    btVector3 centre = isFinite(def.centre) ? toBt(def.centre) : btVector3(0, 0, 0);
    return btTransform(rotation, centre);
}

bool isIdentity(const btTransform& t) {
    return t.getOrigin().isZero() && t.getRotation() == btQuaternion::getIdentity();
}

}  // namespace

// Shapes that makeShape rejects are left out and the rest are still used. The inertia is worked
// out for a mass of 1, and as inertia grows linearly with mass it can be scaled to the real one.
void buildShape(Body& body, const BodyDef& def) {
    struct Part {
        std::unique_ptr<btCollisionShape> shape;
        btTransform local;
    };
    std::vector<Part> parts;
    parts.reserve(def.shapes.size());
    for (const ShapeDef& shapeDef : def.shapes) {
        if (auto shape = makeShape(body, shapeDef)) parts.push_back({std::move(shape), localTransform(shapeDef)});
    }

    if (parts.empty()) {
        body.shape = std::make_unique<btEmptyShape>();
        // No collider to take it from: use a solid sphere of radius 0.5 m, I = 2/5·m·r².
        body.unitInertia = btVector3(1, 1, 1) * (0.4f * 0.25f);
        return;
    }
    // A lone shape with no offset can be the body's shape directly. Any offset or rotation needs a
    // compound, because a Bullet shape has no local transform of its own.
    if (parts.size() == 1 && isIdentity(parts[0].local)) {
        body.shape = std::move(parts[0].shape);
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, int(parts.size()));
        for (Part& part : parts) {
            // The compound stores plain pointers to its children. Moving the unique_ptr into
            // body.children leaves the shape at the same address, and the body then owns it.
            compound->addChildShape(part.local, part.shape.get());
            body.children.push_back(std::move(part.shape));
        }
        body.shape = std::move(compound);
    }
    // A bare triangle mesh has no volume (and never moves dynamically); a compound holding one
    // takes its inertia from the bounding box like any compound.
    if (body.shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        body.unitInertia = btVector3(0, 0, 0);
    } else {
        body.shape->calculateLocalInertia(1.0f, body.unitInertia);
    }
}

}  // namespace engine::physics
