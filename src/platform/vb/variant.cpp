/*
 * Implements Variant as a std::variant, with Currency's conversion from Double and the Array a
 * Variant can hold. Arrays sit behind a shared_ptr but are copied whenever a Variant is, so each
 * Variant owns its elements. Typed getters return a reference to the held alternative and raise a
 * type mismatch for any other. Array keeps its bounds in dims_ and all elements in one flat,
 * column-major data_ vector.
 */
#include "platform/vb/variant.h"

#include "platform/vb/error.h"
#include "platform/vb/rounding.h"

namespace vb {

Currency Currency::FromDouble(double v) {
  // Currency counts ten-thousandths: 1.23456 scales to 12345.6 and rounds to 12346, and 0.00005
  // scales to 0.5 and rounds to the even 0.
  const double scaled = RoundHalfEven(v * 10000.0);
  // The range test is negated so that NaN, which fails every comparison, raises too. The upper
  // bound 2^63 is excluded because it does not fit int64_t.
  if (!(scaled >= -9.2233720368547758e18 && scaled < 9.2233720368547758e18))
    Raise(err::kOverflow);
  return Currency{static_cast<int64_t>(scaled)};
}

Variant::Variant(Array a) : v_(std::make_shared<Array>(std::move(a))) {}

Variant::Variant(const Variant& other) : v_(other.v_) {
  // The pointer copied above is replaced by a fresh Array, so an edit through one Variant never
  // shows in the other.
  if (auto* a = std::get_if<std::shared_ptr<Array>>(&v_)) *a = std::make_shared<Array>(**a);
}

Variant& Variant::operator=(const Variant& other) {
  if (this != &other) {
    Variant copy(other);
    v_ = std::move(copy.v_);
  }
  return *this;
}

VarType Variant::Type() const {
  static constexpr VarType kTypes[] = {VarType::Empty,  VarType::Null,     VarType::Integer,
                                       VarType::Long,   VarType::Double,   VarType::Boolean,
                                       VarType::Currency, VarType::Date,   VarType::String,
                                       VarType::Object, VarType::Array};
  // kTypes is indexed by the alternative's position in v_, so its order has to follow the order of
  // those alternatives.
  return kTypes[v_.index()];
}

bool Variant::IsNumber() const {
  switch (Type()) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Double:
    case VarType::Currency: return true;
    default: return false;
  }
}

namespace {
template <typename T, typename S>
const T& Get(const S& s) {
  if (auto* p = std::get_if<T>(&s)) return *p;
  Raise(err::kTypeMismatch);
}
}  // namespace

int16_t Variant::GetInteger() const { return Get<int16_t>(v_); }
int32_t Variant::GetLong() const { return Get<int32_t>(v_); }
double Variant::GetDouble() const { return Get<double>(v_); }
bool Variant::GetBoolean() const { return Get<bool>(v_); }
Currency Variant::GetCurrency() const { return Get<Currency>(v_); }
Date Variant::GetDate() const { return Get<Date>(v_); }
const std::string& Variant::GetString() const { return Get<std::string>(v_); }
const std::shared_ptr<Object>& Variant::GetObject() const {
  return Get<std::shared_ptr<Object>>(v_);
}
Array& Variant::GetArray() { return *Get<std::shared_ptr<Array>>(v_); }
const Array& Variant::GetArray() const { return *Get<std::shared_ptr<Array>>(v_); }

bool operator==(const Variant& a, const Variant& b) {
  // Different alternatives are unequal even when their numbers agree, so an Integer 1 and a Long 1
  // compare false. Arrays compare by content, because comparing the shared_ptrs would compare
  // addresses.
  if (a.v_.index() != b.v_.index()) return false;
  if (a.IsArray()) return a.GetArray() == b.GetArray();
  return a.v_ == b.v_;
}

Array::Array(int32_t lower, int32_t upper) { Redim(lower, upper); }

Array::Array(int32_t lower1, int32_t upper1, int32_t lower2, int32_t upper2) {
  Redim(lower1, upper1, lower2, upper2);
}

int32_t Array::LBound(int dimension) const {
  if (dimension < 1 || dimension > Dimensions()) Raise(err::kSubscriptOutOfRange);
  return dims_[dimension - 1].lower;
}

int32_t Array::UBound(int dimension) const {
  // An array with no dimensions answers UBound(1) with -1, while LBound raises for it.
  if (dims_.empty() && dimension == 1) return -1;
  if (dimension < 1 || dimension > Dimensions()) Raise(err::kSubscriptOutOfRange);
  return dims_[dimension - 1].upper;
}

size_t Array::Index(int32_t i) const {
  if (dims_.size() != 1 || i < dims_[0].lower || i > dims_[0].upper)
    Raise(err::kSubscriptOutOfRange);
  return static_cast<size_t>(i - dims_[0].lower);
}

// Column-major, as VB lays out its arrays, so ReDim Preserve of the last dimension keeps order.
size_t Array::Index(int32_t i, int32_t j) const {
  if (dims_.size() != 2 || i < dims_[0].lower || i > dims_[0].upper || j < dims_[1].lower ||
      j > dims_[1].upper)
    Raise(err::kSubscriptOutOfRange);
  // With dimensions 0 To 2 (dims_[0].Count() is 3) and 1 To 3, element (1, 2) sits at (2 - 1) * 3
  // + 1 = 4.
  return static_cast<size_t>(j - dims_[1].lower) * dims_[0].Count() +
         static_cast<size_t>(i - dims_[0].lower);
}

Variant& Array::operator()(int32_t i) { return data_[Index(i)]; }
const Variant& Array::operator()(int32_t i) const { return data_[Index(i)]; }
Variant& Array::operator()(int32_t i, int32_t j) { return data_[Index(i, j)]; }
const Variant& Array::operator()(int32_t i, int32_t j) const { return data_[Index(i, j)]; }

void Array::Redim(int32_t lower, int32_t upper) {
  if (upper < lower - 1) Raise(err::kSubscriptOutOfRange);
  dims_ = {Dim{lower, upper}};
  // Clearing first makes every element a new Empty instead of keeping the old values.
  data_.clear();
  data_.resize(dims_[0].Count());  // made in place: no copy of an Empty per element
}

void Array::Redim(int32_t lower1, int32_t upper1, int32_t lower2, int32_t upper2) {
  if (upper1 < lower1 - 1 || upper2 < lower2 - 1) Raise(err::kSubscriptOutOfRange);
  dims_ = {Dim{lower1, upper1}, Dim{lower2, upper2}};
  data_.clear();
  data_.resize(dims_[0].Count() * dims_[1].Count());
}

void Array::RedimPreserve(int32_t newUpper) {
  if (dims_.empty()) {
    Redim(0, newUpper);
    return;
  }
  // Only the last dimension changes. It is the outermost in the column-major layout, so the
  // existing elements keep their flat positions and resize keeps them in order.
  Dim& last = dims_.back();
  if (newUpper < last.lower - 1) Raise(err::kSubscriptOutOfRange);
  last.upper = newUpper;
  size_t count = 1;
  for (const Dim& d : dims_) count *= d.Count();
  data_.resize(count);
}

bool operator==(const Array& a, const Array& b) { return a.dims_ == b.dims_ && a.data_ == b.data_; }

}  // namespace vb
