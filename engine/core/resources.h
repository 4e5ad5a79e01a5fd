#pragma once
// Resources by name: object templates (builders that make a fresh object
// tree), data files under the assets folder, and shared engine objects
// (meshes, materials, clips) registered by the modules that make them.

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Resources {
  public:
    using TemplateBuilder = std::function<void(GameObject& root)>;

    // The folder data files are read from.
    static void SetAssetsRoot(std::filesystem::path root);
    static const std::filesystem::path& assetsRoot();
    // The full path of a data file named relative to the assets folder, or
    // nothing (with a logged error) when the name leads outside it.
    static std::optional<std::filesystem::path> ResolvePath(std::string_view name);
    static std::optional<std::string> LoadText(std::string_view name);
    static bool Exists(std::string_view name);
    // Names of the files in a folder of the assets, sorted.
    static std::vector<std::string> ListFolder(std::string_view folder,
                                               std::string_view extension = "");

    static void RegisterTemplate(std::string name, TemplateBuilder builder);
    static bool HasTemplate(std::string_view name);
    static std::vector<std::string> TemplateNames();
    // Builds a fresh object from a template, named after it, under `parent`
    // when given; null (with a logged warning) for an unknown name.
    static GameObject* Instantiate(std::string_view name, Transform* parent = nullptr);

    // Shared objects by type and name.
    template <typename T>
    static void Register(std::string name, std::shared_ptr<T> value) {
        Store(typeid(T), std::move(name), std::any(std::move(value)));
    }
    template <typename T>
    static std::shared_ptr<T> Get(std::string_view name) {
        const std::any* a = Find(typeid(T), name);
        if (!a) return nullptr;
        return std::any_cast<std::shared_ptr<T>>(*a);
    }
    static void ClearShared();
    static void ClearTemplates();

  private:
    static void Store(std::type_index type, std::string name, std::any value);
    static const std::any* Find(std::type_index type, std::string_view name);
};

}  // namespace engine
