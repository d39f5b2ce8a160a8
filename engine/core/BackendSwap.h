#pragma once
// Puts a backend in place for the length of a scope and restores the old one.
#include <memory>
#include <utility>

namespace engine {

template <class Service, class Backend>
class BackendSwap {
public:
    BackendSwap(Service& service, std::unique_ptr<Backend> backend) : service(service) {
        previous = service.SetBackend(std::move(backend));
    }
    ~BackendSwap() { service.SetBackend(std::move(previous)); }
    BackendSwap(const BackendSwap&) = delete;
    BackendSwap& operator=(const BackendSwap&) = delete;

private:
    Service& service;
    decltype(std::declval<Service&>().SetBackend(nullptr)) previous;
};

}  // namespace engine
