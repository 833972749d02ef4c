#pragma once
#include <memory>

namespace velmora {

// Shared by an object and every reference to it; cleared when the object is destroyed.
struct LifeToken {
  bool alive = true;
};

// Base of everything a Ref can point at (game objects and components).
class Object {
 public:
  Object() : lifeToken(std::make_shared<LifeToken>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { lifeToken->alive = false; }

  // False once destroyed (at the end of the frame of the Destroy call, after its delay).
  bool alive() const { return lifeToken->alive; }
  const std::shared_ptr<LifeToken>& token() const { return lifeToken; }

 protected:
  std::shared_ptr<LifeToken> lifeToken;
};

// A weak reference: reads as null once its object is destroyed, never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : token(p ? p->token() : nullptr), ptr(p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : token(o.token), ptr(o.ptr) {}

  T* get() const { return token && token->alive ? ptr : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  // True when the reference was set to something that has since been destroyed.
  bool dangling() const { return token && !token->alive; }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<LifeToken> token;
  T* ptr = nullptr;
};

}  // namespace velmora
