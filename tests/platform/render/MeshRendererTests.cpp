#include "platform/core/Instantiate.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/PrimitiveMesh.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

// The renderer remembers its object's filter between frames: what it draws must still follow
// the filter's mesh, a filter that goes, and one that comes in its place.
TEST(MeshRendererMesh, FollowsTheFilterAndAFilterThatReplacesIt) {
    TestWorld test;
    auto* object = GameObject::Create("Part");
    auto* renderer = object->AddComponent<MeshRenderer>();
    EXPECT_EQ(renderer->mesh(), nullptr) << "no filter yet";
    auto* filter = object->AddComponent<MeshFilter>();
    filter->SetSharedMesh(PrimitiveMesh::Get("cube"));
    EXPECT_EQ(renderer->mesh(), PrimitiveMesh::Get("cube")) << "a filter added later";
    filter->SetSharedMesh(PrimitiveMesh::Get("sphere"));
    EXPECT_EQ(renderer->mesh(), PrimitiveMesh::Get("sphere")) << "the filter's new mesh";
    DestroyImmediate(filter);
    EXPECT_EQ(renderer->mesh(), nullptr) << "the filter is gone";
    object->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Get("cylinder"));
    EXPECT_EQ(renderer->mesh(), PrimitiveMesh::Get("cylinder")) << "another filter in its place";
}
