// Effects made from the compat layer's effect description (d3d10.h): the
// description is read into variables, a sampler, an input signature and
// techniques over the built-in programs; a pass's Apply hands the programs
// and the variables' values to the device.

#include "platform/compat/d3d10_objects.h"
#include "platform/compat/testing.h"

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace compat::d3d10 {
namespace {

enum class VariableKind { Matrix, Vector };

// What a description declares.
struct Description {
    // A name may stand in only one of these five containers, because the read functions ask isNew
    // before they add one. Effect relies on this when it puts variables and textures into a single
    // map.
    std::map<std::string, VariableKind> variables;
    std::set<std::string> textures;
    std::set<std::string> cbuffers;
    std::map<std::string, std::pair<swr::Filter, swr::Address>> samplers;
    std::string input;
    std::vector<std::pair<std::string, PixelProgram>> techniques;
};

// The one signature accepted, 31 bytes without the terminator. A new element type here also needs
// a case in formatOfInput and bytesOf.
constexpr const char* kInput = "POSITION:float3 TEXCOORD:float2";

// Splits at runs of white space, so tabs, indentation and a trailing carriage return make no
// difference; a blank line gives an empty list.
std::vector<std::string> wordsOf(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool isNew(const Description& d, const std::string& name)
{
    bool technique = false;
    for (const auto& t : d.techniques)
        technique = technique || t.first == name;
    return !technique && !d.variables.count(name) && !d.textures.count(name) && !d.samplers.count(name) &&
           !d.cbuffers.count(name);
}

// Needs a buffer name and at least one name:type word. A bad word halfway leaves the earlier
// variables in d, but parse then fails as a whole and createEffect builds nothing from it.
bool readCbuffer(const std::vector<std::string>& w, Description& d)
{
    if (w.size() < 3 || !isNew(d, w[1]))
        return false;
    // Added before the variables are read, so that a variable with the buffer's own name is
    // refused.
    d.cbuffers.insert(w[1]);
    for (std::size_t i = 2; i < w.size(); ++i) {
        // Projection:float4x4 splits into the name Projection and the type float4x4. A second
        // colon would stay in the type and be refused.
        std::size_t colon = w[i].find(':');
        if (colon == std::string::npos)
            return false;
        std::string name = w[i].substr(0, colon);
        std::string type = w[i].substr(colon + 1);
        if (name.empty() || !isNew(d, name) || (type != "float4x4" && type != "float4"))
            return false;
        d.variables[name] = type == "float4x4" ? VariableKind::Matrix : VariableKind::Vector;
    }
    return true;
}

// The words are keyword, name, filter and address: "sampler samLinear linear clamp" gives
// Filter::Linear with Address::Clamp. Once the check has passed, anything not linear is point and
// anything not clamp is wrap.
bool readSampler(const std::vector<std::string>& w, Description& d)
{
    if (w.size() != 4 || !isNew(d, w[1]) || (w[2] != "linear" && w[2] != "point") ||
        (w[3] != "clamp" && w[3] != "wrap"))
        return false;
    d.samplers[w[1]] = {w[2] == "linear" ? swr::Filter::Linear : swr::Filter::Point,
                        w[3] == "clamp" ? swr::Address::Clamp : swr::Address::Wrap};
    return true;
}

bool readTechnique(const std::vector<std::string>& w, Description& d)
{
    if (w.size() != 3 || !isNew(d, w[1]))
        return false;
    PixelProgram program;
    if (w[2] == "sampled")
        program = PixelProgram::Sampled;
    else if (w[2] == "sampled-exchanged")
        program = PixelProgram::SampledExchanged;
    else if (w[2] == "colour")
        program = PixelProgram::Colour;
    else
        return false;
    d.techniques.emplace_back(w[1], program);
    return true;
}

// Reads w[0] unchecked, so w must not be empty; parse skips blank lines for that. An unknown
// keyword refuses the whole description.
bool readLine(const std::vector<std::string>& w, Description& d)
{
    if (w[0] == "cbuffer")
        return readCbuffer(w, d);
    if (w[0] == "texture") {
        if (w.size() != 2 || !isNew(d, w[1]))
            return false;
        d.textures.insert(w[1]);
        return true;
    }
    if (w[0] == "sampler")
        return readSampler(w, d);
    if (w[0] == "input") {
        // Joining with one space makes the line's own spacing irrelevant to the comparison with
        // kInput.
        std::string input = w.size() == 3 ? w[1] + " " + w[2] : std::string();
        if (input != kInput || !d.input.empty())
            return false;
        d.input = input;
        return true;
    }
    if (w[0] == "technique")
        return readTechnique(w, d);
    return false;
}

// The description, or false when the bytes are anything else or leave out
// what the built-in programs read.
bool parse(const void* data, SIZE_T size, Description& d)
{
    if (!data || size == 0 || size > 4096)
        return false;
    // Copied by its size, since the bytes need not end in a zero; a zero among them is refused.
    std::string text(static_cast<const char*>(data), size);
    if (text.find('\0') != std::string::npos)
        return false;
    std::istringstream in(text);
    std::string line;
    // The header must be the very first line: even a blank line before it fails.
    if (!std::getline(in, line) || wordsOf(line) != std::vector<std::string>{"kesto-effect", "1"})
        return false;
    while (std::getline(in, line)) {
        std::vector<std::string> words = wordsOf(line);
        if (!words.empty() && !readLine(words, d))
            return false;
    }
    auto declared = [&d](const char* name, VariableKind kind) {
        auto found = d.variables.find(name);
        return found != d.variables.end() && found->second == kind;
    };
    // The names here are those that Effect's constructor and apply look up. The kinds matter too:
    // apply copies 16 floats for a matrix and 4 for a vector.
    return declared("Projection", VariableKind::Matrix) && declared("View", VariableKind::Matrix) &&
           declared("TexValues", VariableKind::Vector) && declared("SpriteColor", VariableKind::Vector) &&
           d.textures.count("Texture") && d.samplers.count("samLinear") && d.input == kInput &&
           !d.techniques.empty();
}

// The values the effect's variables hold.
struct Values {
    // Keyed by variable name. An entry appears at the first successful set and holds 16 floats for
    // a matrix or 4 for a vector.
    std::map<std::string, std::vector<float>> floats;
    // One slot for the effect, not keyed by name. It counts a reference, so the view outlives the
    // caller's own release.
    Held<ShaderResourceView> texture;
};

class InvalidVariable;
InvalidVariable& invalidVariable();

// One variable of an effect; its As* answers itself only as its own kind.
class Variable : public ID3D10EffectShaderResourceVariable,
                 public ID3D10EffectMatrixVariable,
                 public ID3D10EffectVectorVariable {
public:
    enum class Kind { Texture, Matrix, Vector, Invalid };

    Variable(Kind kind, Values* values, std::string name) : kind_(kind), values_(values), name_(std::move(name)) {}
    virtual ~Variable() = default;

    BOOL IsValid() override { return kind_ != Kind::Invalid; }
    ID3D10EffectShaderResourceVariable* AsShaderResource() override;
    ID3D10EffectMatrixVariable* AsMatrix() override;
    ID3D10EffectVectorVariable* AsVector() override;

    HRESULT SetResource(ID3D10ShaderResourceView* view) override
    {
        if (kind_ != Kind::Texture)
            return E_FAIL;
        // The cast needs a view made by this library. A null view is accepted and empties the
        // slot; the view held before is released.
        values_->texture = Held<ShaderResourceView>(static_cast<ShaderResourceView*>(view));
        return S_OK;
    }

    HRESULT SetMatrix(const float* matrix) override { return setFloats(Kind::Matrix, matrix, 16); }
    HRESULT SetFloatVector(const float* vector) override { return setFloats(Kind::Vector, vector, 4); }

    // As the effect hands it out by name.
    ID3D10EffectVariable* asVariable() { return static_cast<ID3D10EffectMatrixVariable*>(this); }

private:
    // The kind is checked before values_ is touched, because the invalid variable has a null
    // values_. The floats are copied in the order given, so the caller may reuse its array.
    HRESULT setFloats(Kind kind, const float* values, std::size_t count)
    {
        if (kind_ != kind || !values)
            return E_FAIL;
        values_->floats[name_].assign(values, values + count);
        return S_OK;
    }

    Kind kind_;
    Values* values_;
    std::string name_;
};

class InvalidVariable : public Variable {
public:
    InvalidVariable() : Variable(Kind::Invalid, nullptr, {}) {}
};

// Stands in for a variable that is not found or is asked for as another kind, so callers get an
// object whose setters return E_FAIL instead of a null pointer. It is shared by all effects and
// belongs to none.
InvalidVariable& invalidVariable()
{
    static InvalidVariable variable;
    return variable;
}

// The three As* methods are defined down here because converting an InvalidVariable pointer to an
// interface needs the complete class.
ID3D10EffectShaderResourceVariable* Variable::AsShaderResource()
{
    return kind_ == Kind::Texture ? this : &invalidVariable();
}

ID3D10EffectMatrixVariable* Variable::AsMatrix()
{
    return kind_ == Kind::Matrix ? this : &invalidVariable();
}

ID3D10EffectVectorVariable* Variable::AsVector()
{
    return kind_ == Kind::Vector ? this : &invalidVariable();
}

class Effect;

// Borrows the effect without counting a reference, as the effect owns it through its technique. A
// null effect marks the invalid pass, whose GetDesc and Apply return E_FAIL.
class Pass : public ID3D10EffectPass {
public:
    Pass(Effect* effect, PixelProgram program) : effect_(effect), program_(program) {}
    virtual ~Pass() = default;

    BOOL IsValid() override { return effect_ != nullptr; }
    HRESULT GetDesc(D3D10_PASS_DESC* desc) override;
    HRESULT Apply(UINT flags) override;

private:
    Effect* effect_;
    PixelProgram program_;
};

class Technique : public ID3D10EffectTechnique {
public:
    Technique(Effect* effect, PixelProgram program) : pass_(effect, program) {}
    virtual ~Technique() = default;

    BOOL IsValid() override { return pass_.IsValid(); }
    ID3D10EffectPass* GetPassByIndex(UINT index) override;

private:
    Pass pass_;
};

Technique& invalidTechnique()
{
    // The program is only a filler: Apply fails on the null effect before reading it.
    static Technique technique(nullptr, PixelProgram::Colour);
    return technique;
}

ID3D10EffectPass* Technique::GetPassByIndex(UINT index)
{
    // A technique has exactly one pass. The call on the invalid technique uses index 0, so it ends
    // there, even when this already is that technique.
    return index == 0 ? &pass_ : invalidTechnique().GetPassByIndex(0);
}

// Owns its variables and techniques, so pointers handed out by name are valid only while the
// effect lives. They point back to values_ and to the effect itself, which therefore must stay at
// one address.
class Effect : public Object<ID3D10Effect> {
public:
    Effect(const Description& d, ID3D10Device* device) : device_(device), input_(d.input)
    {
        // at would throw on a missing name; parse has already required samLinear.
        const auto& sampler = d.samplers.at("samLinear");
        filter_ = sampler.first;
        address_ = sampler.second;
        for (const auto& [name, kind] : d.variables)
            variables_[name] = std::make_unique<Variable>(
                kind == VariableKind::Matrix ? Variable::Kind::Matrix : Variable::Kind::Vector, &values_, name);
        for (const std::string& name : d.textures)
            variables_[name] = std::make_unique<Variable>(Variable::Kind::Texture, &values_, name);
        for (const auto& [name, program] : d.techniques)
            techniques_[name] = std::make_unique<Technique>(this, program);
    }

    ID3D10EffectVariable* GetVariableByName(LPCSTR name) override
    {
        // A null name counts as unknown; it must not reach find, which would build a string from
        // it.
        auto found = name ? variables_.find(name) : variables_.end();
        return found == variables_.end() ? invalidVariable().asVariable() : found->second->asVariable();
    }

    ID3D10EffectTechnique* GetTechniqueByName(LPCSTR name) override
    {
        auto found = name ? techniques_.find(name) : techniques_.end();
        return found == techniques_.end() ? &invalidTechnique() : found->second.get();
    }

    const std::string& input() const { return input_; }

    // Takes a snapshot of the values, so a variable set after Apply has no effect on the device
    // until the next Apply. Matrices are copied without transposing: the fifth float set becomes
    // projection[1][0].
    void apply(PixelProgram program)
    {
        AppliedPass pass;
        pass.program = program;
        copyFloats("Projection", &pass.projection[0][0], 16);
        copyFloats("View", &pass.view[0][0], 16);
        copyFloats("TexValues", pass.texValues, 4);
        copyFloats("SpriteColor", pass.colour, 4);
        pass.texture = values_.texture;
        pass.filter = filter_;
        pass.address = address_;
        applyPass(device_.get(), pass);
    }

private:
    // A variable never set leaves out as it was, which is zero from AppliedPass's initialisers.
    // The count must not exceed what setFloats stored for that kind.
    void copyFloats(const std::string& name, float* out, std::size_t count)
    {
        auto found = values_.floats.find(name);
        if (found != values_.floats.end())
            std::memcpy(out, found->second.data(), count * sizeof(float));
    }

    Held<ID3D10Device> device_;
    std::string input_;
    swr::Filter filter_;
    swr::Address address_;
    Values values_;
    std::map<std::string, std::unique_ptr<Variable>> variables_;
    std::map<std::string, std::unique_ptr<Technique>> techniques_;
};

// The signature points into the effect's own string and so is valid only as long as the effect.
// Its size leaves out the terminator, as matchesSignature expects.
HRESULT Pass::GetDesc(D3D10_PASS_DESC* desc)
{
    if (!effect_ || !desc)
        return E_FAIL;
    *desc = {"P0", 0, reinterpret_cast<const BYTE*>(effect_->input().data()), effect_->input().size()};
    return S_OK;
}

HRESULT Pass::Apply(UINT flags)
{
    if (!effect_ || flags != 0)
        return E_FAIL;
    effect_->apply(program_);
    return S_OK;
}

DXGI_FORMAT formatOfInput(const std::string& type)
{
    return type == "float3" ? DXGI_FORMAT_R32G32B32_FLOAT : DXGI_FORMAT_R32G32_FLOAT;
}

UINT bytesOf(DXGI_FORMAT format)
{
    return format == DXGI_FORMAT_R32G32B32_FLOAT ? 12 : 8;
}

} // namespace

// Sets result on both paths. The effect holds a reference on the device, which keeps the device
// alive for later Apply calls.
ID3D10Effect* createEffect(const void* data, SIZE_T size, ID3D10Device* device, HRESULT& result)
{
    Description d;
    if (!device || !parse(data, size, d)) {
        result = E_FAIL;
        return nullptr;
    }
    result = S_OK;
    return new Effect(d, device);
}

// Elements must come in the signature's order, with the same count and exact, case-sensitive
// semantic names.
bool matchesSignature(const D3D10_INPUT_ELEMENT_DESC* elements, UINT count, const void* signature, SIZE_T size)
{
    if (!elements || !signature || size != std::strlen(kInput) || std::memcmp(signature, kInput, size) != 0)
        return false;
    std::vector<std::string> inputs = wordsOf(kInput);
    if (count != inputs.size())
        return false;
    // The running offset demands tight packing: POSITION at 0 takes 12 bytes, so TEXCOORD must be
    // at 12, written out or left to D3D10_APPEND_ALIGNED_ELEMENT.
    UINT offset = 0;
    for (UINT i = 0; i < count; ++i) {
        const D3D10_INPUT_ELEMENT_DESC& e = elements[i];
        std::size_t colon = inputs[i].find(':');
        DXGI_FORMAT format = formatOfInput(inputs[i].substr(colon + 1));
        UINT at = e.AlignedByteOffset == D3D10_APPEND_ALIGNED_ELEMENT ? offset : e.AlignedByteOffset;
        if (!e.SemanticName || inputs[i].compare(0, colon, e.SemanticName) != 0 ||
            std::strlen(e.SemanticName) != colon || e.SemanticIndex != 0 || e.Format != format ||
            e.InputSlot != 0 || at != offset || e.InputSlotClass != D3D10_INPUT_PER_VERTEX_DATA ||
            e.InstanceDataStepRate != 0)
            return false;
        offset += bytesOf(format);
    }
    return true;
}

} // namespace compat::d3d10
