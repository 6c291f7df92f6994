#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vb {

// VarType codes, as VB's VarType() answers them.
enum class VarType : int {
  Empty = 0,
  Null = 1,
  Integer = 2,
  Long = 3,
  Double = 5,
  Currency = 6,
  Date = 7,
  String = 8,
  Object = 9,
  Boolean = 11,
  Array = 0x2000 | 12,  // an array of Variants
};

// Currency: a 64-bit integer scaled by 10,000.
struct Currency {
  int64_t scaled = 0;
  static Currency FromDouble(double v);  // rounds half to even at the fourth decimal
  double ToDouble() const { return static_cast<double>(scaled) / 10000.0; }
  friend bool operator==(Currency, Currency) = default;
};

// Date: the OLE Automation serial (days since 30 Dec 1899, time as the fraction).
struct Date {
  double serial = 0;
  friend bool operator==(Date, Date) = default;
};

// Any object a Variant can refer to. Objects with a numeric default property override it.
class Object {
 public:
  virtual ~Object() = default;
  virtual bool HasDefaultValue() const { return false; }
  virtual double DefaultValue() const { return 0; }
};

class Array;

// A VB Variant. Empty and Null are different states. Copying a Variant that holds an array
// copies the array, as VB does; objects are shared references.
class Variant {
 public:
  struct EmptyT {
    friend bool operator==(EmptyT, EmptyT) = default;
  };
  struct NullT {
    friend bool operator==(NullT, NullT) = default;
  };

  Variant() = default;
  Variant(EmptyT) {}
  Variant(NullT v) : v_(v) {}
  Variant(int16_t v) : v_(v) {}
  Variant(int32_t v) : v_(v) {}
  Variant(double v) : v_(v) {}
  Variant(bool v) : v_(v) {}
  Variant(Currency v) : v_(v) {}
  Variant(Date v) : v_(v) {}
  Variant(std::string v) : v_(std::move(v)) {}
  Variant(const char* v) : v_(std::string(v)) {}
  Variant(std::shared_ptr<Object> v) : v_(std::move(v)) {}
  Variant(Array a);

  Variant(const Variant& other);
  Variant& operator=(const Variant& other);
  Variant(Variant&&) noexcept = default;
  Variant& operator=(Variant&&) noexcept = default;
  ~Variant() = default;

  static Variant Null() { return Variant(NullT{}); }
  static Variant Empty() { return Variant(); }

  VarType Type() const;
  bool IsEmpty() const { return std::holds_alternative<EmptyT>(v_); }
  bool IsNull() const { return std::holds_alternative<NullT>(v_); }
  bool IsObject() const { return std::holds_alternative<std::shared_ptr<Object>>(v_); }
  bool IsArray() const { return std::holds_alternative<std::shared_ptr<Array>>(v_); }
  bool IsString() const { return std::holds_alternative<std::string>(v_); }
  // Integer, Long, Double or Currency.
  bool IsNumber() const;

  // Direct access; raises type mismatch (13) when the Variant holds another type.
  int16_t GetInteger() const;
  int32_t GetLong() const;
  double GetDouble() const;
  bool GetBoolean() const;
  Currency GetCurrency() const;
  Date GetDate() const;
  const std::string& GetString() const;
  const std::shared_ptr<Object>& GetObject() const;
  Array& GetArray();
  const Array& GetArray() const;

  // Same type and same value (objects: same reference). Not VB's '=' operator.
  friend bool operator==(const Variant& a, const Variant& b);

 private:
  using Storage = std::variant<EmptyT, NullT, int16_t, int32_t, double, bool, Currency, Date,
                               std::string, std::shared_ptr<Object>, std::shared_ptr<Array>>;
  Storage v_;
};

// A VB array of Variants with one or two dimensions and any bounds (LBound may be negative).
class Array {
 public:
  Array() = default;  // an array with no elements (UBound -1)
  Array(int32_t lower, int32_t upper);
  Array(int32_t lower1, int32_t upper1, int32_t lower2, int32_t upper2);

  int Dimensions() const { return static_cast<int>(dims_.size()); }
  // LBound/UBound of dimension 1 or 2; error 9 for a dimension the array lacks.
  int32_t LBound(int dimension = 1) const;
  int32_t UBound(int dimension = 1) const;
  size_t Size() const { return data_.size(); }

  // Element access; error 9 outside the bounds.
  Variant& operator()(int32_t i);
  const Variant& operator()(int32_t i) const;
  Variant& operator()(int32_t i, int32_t j);
  const Variant& operator()(int32_t i, int32_t j) const;

  // ReDim Preserve: changes the upper bound of the last dimension, keeping the elements.
  void RedimPreserve(int32_t newUpper);
  // ReDim: new bounds, elements Empty.
  void Redim(int32_t lower, int32_t upper);
  void Redim(int32_t lower1, int32_t upper1, int32_t lower2, int32_t upper2);

  friend bool operator==(const Array& a, const Array& b);

 private:
  struct Dim {
    int32_t lower = 0;
    int32_t upper = -1;
    size_t Count() const { return upper < lower ? 0 : static_cast<size_t>(upper - lower) + 1; }
    friend bool operator==(const Dim&, const Dim&) = default;
  };
  size_t Index(int32_t i) const;
  size_t Index(int32_t i, int32_t j) const;

  std::vector<Dim> dims_;
  std::vector<Variant> data_;
};

}  // namespace vb
