/*
 * Builds ready-to-run inputs for the voxel generator, so that a test only chooses the mesh, the
 * voxel size and, if it wants a grid, the densities. The static path wraps a mesh in an input
 * object and wires a generator to it together with a fresh voxel template. The skinned path makes
 * bones, vertices and weights from one list of names, then binds them at the pose in which they
 * were placed.
 */
#pragma once
// Small voxel set-ups: a template cube, meshes built by hand, and a skinned
// strip of bones whose vertices each follow one bone.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "game/effects/voxel_mesh_generator.h"
#include "tests/game/core/game_fixture.h"

class VoxelFixture : public GameFixture {
  protected:
    // An inactive cube with a switched-off box collider, as the game's voxels.
    engine::GameObject* VoxelTemplate() {
        engine::GameObject* go = engine::GameObject::Create("Voxel");
        go->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Cube();
        go->AddComponent<engine::MeshRenderer>();
        go->AddComponent<engine::BoxCollider>()->SetEnabled(false);
        go->SetActive(false);
        return go;
    }

    // Only wires the generator up and generates nothing, so a test can still move or scale the
    // input and set the densities before it calls a Generate method.
    VoxelMeshGenerator* StaticGenerator(std::shared_ptr<engine::Mesh> mesh, float size) {
        engine::GameObject* input = engine::GameObject::Create("Input");
        auto* filter = input->AddComponent<engine::MeshFilter>();
        filter->mesh = std::move(mesh);
        auto* gen = engine::GameObject::Create("Generator")->AddComponent<VoxelMeshGenerator>();
        gen->meshType = VoxelMeshGenerator::MeshType::meshRenderer;
        gen->inputMesh = filter;
        gen->voxelTemplate = VoxelTemplate();
        gen->voxelSize = size;
        return gen;
    }

    static std::shared_ptr<engine::Mesh> MeshOf(std::vector<engine::Vector3> vertices,
                                                std::vector<uint32_t> triangles) {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->vertices = std::move(vertices);
        mesh->SetTriangles(std::move(triangles));
        mesh->RecalculateBounds();
        return mesh;
    }

    // Bones named `names` in a row along x, 1 apart, under `root`; vertex i
    // sits at bone i's place and follows it alone (weights as given).
    struct Strip {
        engine::SkinnedMeshRenderer* renderer = nullptr;
        std::vector<engine::Transform*> bones;
    };
    // The two loops must agree on positions: bone i and vertex i both sit at x = i, so the strip
    // is bound undeformed.
    Strip SkinnedStrip(engine::GameObject& root, const std::vector<std::string>& names,
                       std::vector<engine::BoneWeight> weights = {}) {
        Strip strip;
        for (size_t i = 0; i < names.size(); ++i) {
            engine::GameObject* bone = engine::GameObject::Create(names[i], &root.transform());
            bone->transform().SetLocalPosition(engine::Vector3(static_cast<float>(i), 0, 0));
            strip.bones.push_back(&bone->transform());
        }
        auto mesh = std::make_shared<engine::Mesh>();
        auto skin = std::make_shared<engine::SkinData>();
        for (size_t i = 0; i < names.size(); ++i) {
            mesh->vertices.push_back(engine::Vector3(static_cast<float>(i), 0, 0));
            engine::BoneWeight w;
            w.boneIndex = {static_cast<int>(i), 0, 0, 0};
            w.weight = {1, 0, 0, 0};
            // Given weights replace the default from the front. With three names and one weight,
            // vertex 0 takes the given one while vertices 1 and 2 follow bones 1 and 2.
            skin->boneWeights.push_back(i < weights.size() ? weights[i] : w);
        }
        mesh->RecalculateBounds();
        engine::GameObject* body = engine::GameObject::Create("Body", &root.transform());
        strip.renderer = body->AddComponent<engine::SkinnedMeshRenderer>();
        strip.renderer->SetBones(strip.bones);
        strip.renderer->SetSharedMesh(mesh, skin);
        // Bind poses are worked out by the renderer, which therefore gets its bones and mesh
        // first. The poses go into a copy of the skin, and the mesh is then set again with that
        // copy.
        auto bind = std::make_shared<engine::SkinData>(*skin);
        bind->bindposes = strip.renderer->CalculateBindPoses();
        strip.renderer->SetSharedMesh(mesh, bind);
        return strip;
    }
};
