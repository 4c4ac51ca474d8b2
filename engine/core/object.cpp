#include "engine/core/object.h"

namespace engine {

namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : handle_(new ObjectHandle{this, 1}), instanceId_(nextInstanceId++) {}

Object::~Object() {
  handle_->object = nullptr;
  if (--handle_->references == 0) delete handle_;
}

}  // namespace engine
