/*
 * Ties the names that content files use to C++ members by chained calls on the registry. The
 * readers in FieldCodec.cpp look fields, operations and enum names up there, so renaming one here
 * makes content with the old name end in a recorded problem.
 */
#include "platform/content/EngineTypes.h"

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace Engine {

void RegisterEngineTypes(TypeRegistry& registry) {
    // ResolveCallTarget asks the scene object before its components, so this operation wins over a
    // component's of the same name.
    registry.Record<SceneObject>(std::string(SceneObject::StaticTypeName))
        .Operation("SetActive", &SceneObject::SetActive);
    registry.Enum<PrimitiveMesh>("Engine.PrimitiveMesh", PrimitiveMeshNames);
    registry.Asset<Material>()
        .Field("Color", &Material::Color)
        .Field("ColorProperties", &Material::ColorProperties);
    registry.Component<MeshRenderer>()
        .Field("Mesh", &MeshRenderer::Mesh)
        .Field("SharedMaterial", &MeshRenderer::SharedMaterial)
        .Field("Size", &MeshRenderer::Size)
        .Field("Offset", &MeshRenderer::Offset)
        .Field("CastShadows", &MeshRenderer::CastShadows)
        .Field("ReceiveShadows", &MeshRenderer::ReceiveShadows)
        .Field("SmoothEdges", &MeshRenderer::SmoothEdges);
    registry.Component<Camera>()
        .Field("BackgroundColor", &Camera::BackgroundColor)
        .Field("FieldOfView", &Camera::FieldOfView)
        .Field("NearClip", &Camera::NearClip)
        .Field("FarClip", &Camera::FarClip);
}

}  // namespace Engine
