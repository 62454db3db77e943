// Where the two APIs' meanings differ for what the program uses, and how the
// rig meets Direct3D 11's:
// - The y axis. Direct3D's clip y = +1 is the top row of the viewport;
//   Vulkan's is the bottom. The rig gives the viewport a negative height
//   (core since Vulkan 1.1), so the program's own clip positions land on the
//   rows Direct3D puts them on, and the framebuffer's y still runs down, as
//   Direct3D's does, so ddy has Direct3D's sign.
// - SV_Position in a pixel stage: both put x, y at the pixel's centre with
//   the origin top left (glslang declares OriginUpperLeft); w differs
//   (Direct3D gives w, Vulkan 1 / w) but no pixel stage of the program reads
//   its position.
// - Integer texture Load: Direct3D reads 0 outside the texture, Vulkan's
//   result is undefined there; the program wraps every video-memory read at
//   1024 and 512 first, so both read inside.
// - discard: glslang makes it OpKill, which ends the invocation; Direct3D's
//   discard may keep running it for its neighbours' derivatives. The program
//   takes every implicit derivative before its first discard, so both give
//   the same pixels.
// - ddx and ddy: either compiler may take them coarse (once per 2 x 2 block)
//   or fine; the tests' texture coordinates are linear over each primitive,
//   where the two agree.
// - Rasterisation: Direct3D's top-left rule is a choice Vulkan leaves to the
//   driver; the tests read pixels whose centres lie inside their primitives,
//   never on an edge.
// - Conversion to 8 bits: Direct3D allows 0.6 of a step about the exact
//   value, Vulkan rounds to nearest; the tests allow a step where a value
//   is not exact.
#include "tests/render_glslang/vk_rig.h"

#include <vulkan/vulkan.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "tests/render_glslang/glslang_kit.h"

namespace {

// A Vulkan creation record: zeroed, with its type.
template <class T>
T vk_info(VkStructureType type) {
  T v = {};
  v.sType = type;
  return v;
}

struct Gpu {
  bool ok = false;
  std::string why, name;
  VkInstance instance = VK_NULL_HANDLE;
  VkPhysicalDevice physical = VK_NULL_HANDLE;
  VkDevice device = VK_NULL_HANDLE;
  VkQueue queue = VK_NULL_HANDLE;
  VkCommandPool pool = VK_NULL_HANDLE;
  VkPhysicalDeviceMemoryProperties memory = {};
};

// The first device with a graphics queue.
Gpu open_gpu() {
  Gpu g;
  VkApplicationInfo app = vk_info<VkApplicationInfo>(VK_STRUCTURE_TYPE_APPLICATION_INFO);
  app.pApplicationName = "tarecomp shader tests";
  app.apiVersion = VK_API_VERSION_1_1;
  VkInstanceCreateInfo ici = vk_info<VkInstanceCreateInfo>(VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO);
  ici.pApplicationInfo = &app;
  VkResult r = vkCreateInstance(&ici, nullptr, &g.instance);
  if (r != VK_SUCCESS) {
    g.why = "no Vulkan instance (vkCreateInstance gave " + std::to_string(int(r)) + ")";
    return g;
  }
  uint32_t n = 0;
  vkEnumeratePhysicalDevices(g.instance, &n, nullptr);
  std::vector<VkPhysicalDevice> devices(n);
  if (n) vkEnumeratePhysicalDevices(g.instance, &n, devices.data());
  uint32_t family = 0;
  for (VkPhysicalDevice d : devices) {
    VkPhysicalDeviceProperties p;
    vkGetPhysicalDeviceProperties(d, &p);
    if (p.apiVersion < VK_API_VERSION_1_1) continue;
    uint32_t nf = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(d, &nf, nullptr);
    std::vector<VkQueueFamilyProperties> fams(nf);
    vkGetPhysicalDeviceQueueFamilyProperties(d, &nf, fams.data());
    for (uint32_t i = 0; i < nf; ++i) {
      if (fams[i].queueFlags & VK_QUEUE_GRAPHICS_BIT) {
        g.physical = d, family = i, g.name = p.deviceName;
        break;
      }
    }
    if (g.physical) break;
  }
  if (!g.physical) {
    g.why = "no Vulkan 1.1 device with a graphics queue (" + std::to_string(n) + " devices)";
    return g;
  }
  vkGetPhysicalDeviceMemoryProperties(g.physical, &g.memory);
  const float priority = 1.0f;
  VkDeviceQueueCreateInfo qci =
      vk_info<VkDeviceQueueCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO);
  qci.queueFamilyIndex = family;
  qci.queueCount = 1;
  qci.pQueuePriorities = &priority;
  VkDeviceCreateInfo dci = vk_info<VkDeviceCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO);
  dci.queueCreateInfoCount = 1;
  dci.pQueueCreateInfos = &qci;
  if ((r = vkCreateDevice(g.physical, &dci, nullptr, &g.device)) != VK_SUCCESS) {
    g.why = "vkCreateDevice gave " + std::to_string(int(r));
    return g;
  }
  vkGetDeviceQueue(g.device, family, 0, &g.queue);
  VkCommandPoolCreateInfo pci =
      vk_info<VkCommandPoolCreateInfo>(VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO);
  pci.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
  pci.queueFamilyIndex = family;
  if ((r = vkCreateCommandPool(g.device, &pci, nullptr, &g.pool)) != VK_SUCCESS) {
    g.why = "vkCreateCommandPool gave " + std::to_string(int(r));
    return g;
  }
  g.ok = true;
  return g;
}

// The device, kept for the whole test program and closed at its end. The
// instance stays: closing it unloads the driver, and the leak checker could
// then no longer name the driver as the owner of what it keeps (below).
struct GpuHolder {
  Gpu g = open_gpu();
  ~GpuHolder() {
    if (!g.device) return;
    vkDeviceWaitIdle(g.device);
    if (g.pool) vkDestroyCommandPool(g.device, g.pool, nullptr);
    vkDestroyDevice(g.device, nullptr);
  }
};

Gpu& gpu() {
  static GpuHolder holder;
  return holder.g;
}

// Everything one run makes, destroyed when the run ends.
struct Arena {
  VkDevice dev;
  std::vector<VkBuffer> buffers;
  std::vector<VkImage> images;
  std::vector<VkImageView> views;
  std::vector<VkDeviceMemory> memories;
  std::vector<VkShaderModule> modules;
  std::vector<VkPipeline> pipelines;
  VkSampler sampler = VK_NULL_HANDLE;
  VkDescriptorSetLayout set_layout = VK_NULL_HANDLE;
  VkPipelineLayout pipeline_layout = VK_NULL_HANDLE;
  VkDescriptorPool descriptor_pool = VK_NULL_HANDLE;
  VkRenderPass pass = VK_NULL_HANDLE;
  VkFramebuffer framebuffer = VK_NULL_HANDLE;
  VkCommandBuffer cmd = VK_NULL_HANDLE;
  VkFence fence = VK_NULL_HANDLE;
  std::string why;

  explicit Arena(VkDevice d) : dev(d) {}
  ~Arena() {
    vkDeviceWaitIdle(dev);
    if (cmd) vkFreeCommandBuffers(dev, gpu().pool, 1, &cmd);
    if (fence) vkDestroyFence(dev, fence, nullptr);
    if (framebuffer) vkDestroyFramebuffer(dev, framebuffer, nullptr);
    for (VkPipeline p : pipelines) vkDestroyPipeline(dev, p, nullptr);
    if (pass) vkDestroyRenderPass(dev, pass, nullptr);
    if (descriptor_pool) vkDestroyDescriptorPool(dev, descriptor_pool, nullptr);
    if (pipeline_layout) vkDestroyPipelineLayout(dev, pipeline_layout, nullptr);
    if (set_layout) vkDestroyDescriptorSetLayout(dev, set_layout, nullptr);
    if (sampler) vkDestroySampler(dev, sampler, nullptr);
    for (VkShaderModule m : modules) vkDestroyShaderModule(dev, m, nullptr);
    for (VkImageView v : views) vkDestroyImageView(dev, v, nullptr);
    for (VkImage i : images) vkDestroyImage(dev, i, nullptr);
    for (VkBuffer b : buffers) vkDestroyBuffer(dev, b, nullptr);
    for (VkDeviceMemory m : memories) vkFreeMemory(dev, m, nullptr);
  }

  bool check(VkResult r, const char* what) {
    if (r == VK_SUCCESS) return true;
    if (why.empty()) why = std::string(what) + " gave " + std::to_string(int(r));
    return false;
  }

  // Memory of a type that `bits` allows with the `want` properties (any
  // allowed type when `want` is 0 and none is device-local).
  bool bind_memory(const VkMemoryRequirements& req, VkMemoryPropertyFlags want,
                   VkDeviceMemory* out) {
    const VkPhysicalDeviceMemoryProperties& m = gpu().memory;
    int pick = -1;
    for (uint32_t i = 0; i < m.memoryTypeCount && pick < 0; ++i)
      if ((req.memoryTypeBits >> i & 1) && (m.memoryTypes[i].propertyFlags & want) == want)
        pick = int(i);
    if (pick < 0) {
      why = "no memory type fits";
      return false;
    }
    VkMemoryAllocateInfo ai = vk_info<VkMemoryAllocateInfo>(VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO);
    ai.allocationSize = req.size;
    ai.memoryTypeIndex = uint32_t(pick);
    if (!check(vkAllocateMemory(dev, &ai, nullptr, out), "vkAllocateMemory")) return false;
    memories.push_back(*out);
    return true;
  }

  // A host-visible buffer holding `bytes` (zeros when `data` is null).
  VkBuffer buffer(size_t bytes, VkBufferUsageFlags usage, const void* data, VkDeviceMemory* mem) {
    VkBufferCreateInfo bi = vk_info<VkBufferCreateInfo>(VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO);
    bi.size = bytes;
    bi.usage = usage;
    VkBuffer b = VK_NULL_HANDLE;
    if (!check(vkCreateBuffer(dev, &bi, nullptr, &b), "vkCreateBuffer")) return VK_NULL_HANDLE;
    buffers.push_back(b);
    VkMemoryRequirements req;
    vkGetBufferMemoryRequirements(dev, b, &req);
    if (!bind_memory(
            req, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, mem))
      return VK_NULL_HANDLE;
    if (!check(vkBindBufferMemory(dev, b, *mem, 0), "vkBindBufferMemory")) return VK_NULL_HANDLE;
    void* p = nullptr;
    if (!check(vkMapMemory(dev, *mem, 0, bytes, 0, &p), "vkMapMemory")) return VK_NULL_HANDLE;
    if (data)
      std::memcpy(p, data, bytes);
    else
      std::memset(p, 0, bytes);
    vkUnmapMemory(dev, *mem);
    return b;
  }

  // A 2D image of one level and its view.
  bool image(int w, int h, VkFormat format, VkImageUsageFlags usage, VkImage* img,
             VkImageView* view) {
    VkImageCreateInfo ii = vk_info<VkImageCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO);
    ii.imageType = VK_IMAGE_TYPE_2D;
    ii.format = format;
    ii.extent = {uint32_t(w), uint32_t(h), 1};
    ii.mipLevels = 1;
    ii.arrayLayers = 1;
    ii.samples = VK_SAMPLE_COUNT_1_BIT;
    ii.tiling = VK_IMAGE_TILING_OPTIMAL;
    ii.usage = usage;
    ii.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    if (!check(vkCreateImage(dev, &ii, nullptr, img), "vkCreateImage")) return false;
    images.push_back(*img);
    VkMemoryRequirements req;
    vkGetImageMemoryRequirements(dev, *img, &req);
    VkDeviceMemory mem;
    if (!bind_memory(req, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, &mem)) {
      why.clear();
      if (!bind_memory(req, 0, &mem)) return false;
    }
    if (!check(vkBindImageMemory(dev, *img, mem, 0), "vkBindImageMemory")) return false;
    VkImageViewCreateInfo vi =
        vk_info<VkImageViewCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO);
    vi.image = *img;
    vi.viewType = VK_IMAGE_VIEW_TYPE_2D;
    vi.format = format;
    vi.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    if (!check(vkCreateImageView(dev, &vi, nullptr, view), "vkCreateImageView")) return false;
    views.push_back(*view);
    return true;
  }

  VkShaderModule module(const std::vector<uint32_t>& code) {
    VkShaderModuleCreateInfo si =
        vk_info<VkShaderModuleCreateInfo>(VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO);
    si.codeSize = code.size() * 4;
    si.pCode = code.data();
    VkShaderModule m = VK_NULL_HANDLE;
    if (!check(vkCreateShaderModule(dev, &si, nullptr, &m), "vkCreateShaderModule"))
      return VK_NULL_HANDLE;
    modules.push_back(m);
    return m;
  }
};

// The SPIR-V of one entry, compiled once per program text.
const Compiled& spirv_of(const std::string& program, const char* entry, const char* stage) {
  static std::map<std::pair<std::string, std::string>, Compiled> cache;
  auto key = std::make_pair(program, std::string(entry));
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, compile_hlsl(program, entry, stage)).first;
  return it->second;
}

void barrier(VkCommandBuffer cmd, VkImage img, VkImageLayout from, VkImageLayout to,
             VkAccessFlags src_access, VkAccessFlags dst_access, VkPipelineStageFlags src,
             VkPipelineStageFlags dst) {
  VkImageMemoryBarrier b = vk_info<VkImageMemoryBarrier>(VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER);
  b.srcAccessMask = src_access;
  b.dstAccessMask = dst_access;
  b.oldLayout = from;
  b.newLayout = to;
  b.srcQueueFamilyIndex = b.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  b.image = img;
  b.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
  vkCmdPipelineBarrier(cmd, src, dst, 0, 0, nullptr, 0, nullptr, 1, &b);
}

// The colour blend of each of the device's six kinds: its blend states,
// colour and alpha.
VkPipelineColorBlendAttachmentState blend_of(int kind) {
  VkPipelineColorBlendAttachmentState a = {};
  a.colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT |
                     VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT;
  a.blendEnable = kind == 0 ? VK_FALSE : VK_TRUE;
  a.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
  a.dstAlphaBlendFactor = VK_BLEND_FACTOR_ZERO;
  a.alphaBlendOp = VK_BLEND_OP_ADD;
  a.colorBlendOp = VK_BLEND_OP_ADD;
  switch (kind) {
    case 1: a.srcColorBlendFactor = a.dstColorBlendFactor = VK_BLEND_FACTOR_CONSTANT_COLOR; break;
    case 2: a.srcColorBlendFactor = a.dstColorBlendFactor = VK_BLEND_FACTOR_ONE; break;
    case 3:  // destination minus source
      a.srcColorBlendFactor = a.dstColorBlendFactor = VK_BLEND_FACTOR_ONE;
      a.colorBlendOp = VK_BLEND_OP_REVERSE_SUBTRACT;
      break;
    case 4:
      a.srcColorBlendFactor = VK_BLEND_FACTOR_CONSTANT_COLOR;
      a.dstColorBlendFactor = VK_BLEND_FACTOR_ONE;
      break;
    case 5:
      a.srcColorBlendFactor = VK_BLEND_FACTOR_ONE;
      a.dstColorBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
      break;
    default:
      a.srcColorBlendFactor = VK_BLEND_FACTOR_ONE;
      a.dstColorBlendFactor = VK_BLEND_FACTOR_ZERO;
  }
  return a;
}

// The attributes of the device's input layout over HwVtx. glslang gives the
// vertex stage's inputs locations in the order VSIn declares them.
constexpr VkVertexInputAttributeDescription kAttributes[7] = {
    {0, 0, VK_FORMAT_R32G32_SFLOAT, 0},    // POSITION: x, y
    {1, 0, VK_FORMAT_R32_SFLOAT, 8},       // TEXCOORD1: w
    {2, 0, VK_FORMAT_R8G8B8A8_UNORM, 12},  // COLOR
    {3, 0, VK_FORMAT_R32G32_SFLOAT, 16},   // TEXCOORD0: u, v
    {4, 0, VK_FORMAT_R32_UINT, 24},        // TEXCOORD2: tex
    {5, 0, VK_FORMAT_R32_UINT, 28},        // TEXCOORD3: win
    {6, 0, VK_FORMAT_R32_UINT, 32},        // TEXCOORD4: box
};

struct Texture {
  int w, h;
  VkFormat format;
  const void* data;  // rows of w texels
  size_t texel_bytes;
};

// One run: the textures uploaded, the target cleared to `clear`, `record`
// drawing inside the render pass with the pipelines made from `make`, and the
// target read back into `out`.
struct Pass {
  int w, h;
  uint32_t clear;
  const void* present;  // 48 bytes, b0
  const float* window;  // 16 bytes, b1
  Texture textures[4];  // t0 ... t3
  const char* vs_entry;
  const char* ps_entry;
  bool vertex_input;
  std::vector<RigDraw> draws;  // vertices empty: the full-screen triangle
};

bool run(const std::string& program, const Pass& p, RigImage& out, std::string& why) {
  if (!rig_available(why)) return false;
  Gpu& g = gpu();
  const Compiled& vs = spirv_of(program, p.vs_entry, "vert");
  const Compiled& ps = spirv_of(program, p.ps_entry, "frag");
  if (!vs.ok || !ps.ok) {
    why = std::string("glslang refused ") + (vs.ok ? p.ps_entry : p.vs_entry) + ":\n" +
          (vs.ok ? ps.messages : vs.messages);
    return false;
  }
  Arena a(g.device);
  auto fail = [&]() {
    why = a.why;
    return false;
  };
  VkShaderModule vmod = a.module(vs.spirv), pmod = a.module(ps.spirv);
  if (!vmod || !pmod) return fail();

  // Textures, their staging buffers, the constants and the vertices.
  VkImage tex_img[4];
  VkImageView tex_view[4];
  VkBuffer tex_staging[4];
  for (int i = 0; i < 4; ++i) {
    const Texture& t = p.textures[i];
    if (!a.image(t.w, t.h, t.format, VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT,
                 &tex_img[i], &tex_view[i]))
      return fail();
    VkDeviceMemory m;
    tex_staging[i] = a.buffer(size_t(t.w) * size_t(t.h) * t.texel_bytes,
                              VK_BUFFER_USAGE_TRANSFER_SRC_BIT, t.data, &m);
    if (!tex_staging[i]) return fail();
  }
  VkDeviceMemory m0, m1, mv, mr;
  VkBuffer present_buf = a.buffer(48, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT, p.present, &m0);
  VkBuffer window_buf = a.buffer(16, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT, p.window, &m1);
  std::vector<HwVtx> verts;
  for (const RigDraw& d : p.draws) verts.insert(verts.end(), d.verts.begin(), d.verts.end());
  VkBuffer vertex_buf =
      a.buffer(std::max<size_t>(verts.size(), 1) * sizeof(HwVtx), VK_BUFFER_USAGE_VERTEX_BUFFER_BIT,
               verts.empty() ? nullptr : verts.data(), &mv);
  const size_t read_bytes = size_t(p.w) * size_t(p.h) * 4;
  VkBuffer read_buf = a.buffer(read_bytes, VK_BUFFER_USAGE_TRANSFER_DST_BIT, nullptr, &mr);
  if (!present_buf || !window_buf || !vertex_buf || !read_buf) return fail();
  VkImage target;
  VkImageView target_view;
  if (!a.image(p.w, p.h, VK_FORMAT_R8G8B8A8_UNORM,
               VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT, &target,
               &target_view))
    return fail();

  // The device's sampler: trilinear, clamped, every level.
  VkSamplerCreateInfo sci = vk_info<VkSamplerCreateInfo>(VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO);
  sci.magFilter = sci.minFilter = VK_FILTER_LINEAR;
  sci.mipmapMode = VK_SAMPLER_MIPMAP_MODE_LINEAR;
  sci.addressModeU = sci.addressModeV = sci.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
  sci.maxLod = VK_LOD_CLAMP_NONE;
  if (!a.check(vkCreateSampler(g.device, &sci, nullptr, &a.sampler), "vkCreateSampler"))
    return fail();

  // Set 0: b0, b1, t0 ... t3, s0 at the bindings the compile gave them.
  VkDescriptorSetLayoutBinding binds[7] = {};
  for (int i = 0; i < 7; ++i) {
    binds[i].descriptorCount = 1;
    binds[i].stageFlags = VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT;
  }
  binds[0].binding = 0, binds[0].descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
  binds[1].binding = 1, binds[1].descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
  for (int i = 0; i < 4; ++i)
    binds[2 + i].binding = kTextureBinding + uint32_t(i),
              binds[2 + i].descriptorType = VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE;
  binds[6].binding = kSamplerBinding, binds[6].descriptorType = VK_DESCRIPTOR_TYPE_SAMPLER;
  VkDescriptorSetLayoutCreateInfo dli =
      vk_info<VkDescriptorSetLayoutCreateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO);
  dli.bindingCount = 7;
  dli.pBindings = binds;
  if (!a.check(vkCreateDescriptorSetLayout(g.device, &dli, nullptr, &a.set_layout),
               "vkCreateDescriptorSetLayout"))
    return fail();
  VkPipelineLayoutCreateInfo pli =
      vk_info<VkPipelineLayoutCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO);
  pli.setLayoutCount = 1;
  pli.pSetLayouts = &a.set_layout;
  if (!a.check(vkCreatePipelineLayout(g.device, &pli, nullptr, &a.pipeline_layout),
               "vkCreatePipelineLayout"))
    return fail();
  VkDescriptorPoolSize sizes[3] = {{VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, 2},
                                   {VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE, 4},
                                   {VK_DESCRIPTOR_TYPE_SAMPLER, 1}};
  VkDescriptorPoolCreateInfo dpi =
      vk_info<VkDescriptorPoolCreateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO);
  dpi.maxSets = 1;
  dpi.poolSizeCount = 3;
  dpi.pPoolSizes = sizes;
  if (!a.check(vkCreateDescriptorPool(g.device, &dpi, nullptr, &a.descriptor_pool),
               "vkCreateDescriptorPool"))
    return fail();
  VkDescriptorSet set;
  VkDescriptorSetAllocateInfo dsa =
      vk_info<VkDescriptorSetAllocateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO);
  dsa.descriptorPool = a.descriptor_pool;
  dsa.descriptorSetCount = 1;
  dsa.pSetLayouts = &a.set_layout;
  if (!a.check(vkAllocateDescriptorSets(g.device, &dsa, &set), "vkAllocateDescriptorSets"))
    return fail();
  VkDescriptorBufferInfo bufs[2] = {{present_buf, 0, 48}, {window_buf, 0, 16}};
  VkDescriptorImageInfo imgs[5] = {};
  for (int i = 0; i < 4; ++i)
    imgs[i].imageView = tex_view[i], imgs[i].imageLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
  imgs[4].sampler = a.sampler;
  VkWriteDescriptorSet writes[7] = {};
  for (int i = 0; i < 7; ++i) {
    writes[i].sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
    writes[i].dstSet = set;
    writes[i].dstBinding = binds[i].binding;
    writes[i].descriptorCount = 1;
    writes[i].descriptorType = binds[i].descriptorType;
    if (i < 2)
      writes[i].pBufferInfo = &bufs[i];
    else
      writes[i].pImageInfo = &imgs[i - 2];
  }
  vkUpdateDescriptorSets(g.device, 7, writes, 0, nullptr);

  // The target: cleared, drawn, then read.
  VkAttachmentDescription att = {};
  att.format = VK_FORMAT_R8G8B8A8_UNORM;
  att.samples = VK_SAMPLE_COUNT_1_BIT;
  att.loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
  att.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
  att.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
  att.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
  att.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
  att.finalLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
  VkAttachmentReference ref = {0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
  VkSubpassDescription sub = {};
  sub.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
  sub.colorAttachmentCount = 1;
  sub.pColorAttachments = &ref;
  VkSubpassDependency dep = {};
  dep.srcSubpass = 0;
  dep.dstSubpass = VK_SUBPASS_EXTERNAL;
  dep.srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
  dep.dstStageMask = VK_PIPELINE_STAGE_TRANSFER_BIT;
  dep.srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
  dep.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
  VkRenderPassCreateInfo rpi =
      vk_info<VkRenderPassCreateInfo>(VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO);
  rpi.attachmentCount = 1;
  rpi.pAttachments = &att;
  rpi.subpassCount = 1;
  rpi.pSubpasses = &sub;
  rpi.dependencyCount = 1;
  rpi.pDependencies = &dep;
  if (!a.check(vkCreateRenderPass(g.device, &rpi, nullptr, &a.pass), "vkCreateRenderPass"))
    return fail();
  VkFramebufferCreateInfo fbi =
      vk_info<VkFramebufferCreateInfo>(VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO);
  fbi.renderPass = a.pass;
  fbi.attachmentCount = 1;
  fbi.pAttachments = &target_view;
  fbi.width = uint32_t(p.w);
  fbi.height = uint32_t(p.h);
  fbi.layers = 1;
  if (!a.check(vkCreateFramebuffer(g.device, &fbi, nullptr, &a.framebuffer), "vkCreateFramebuffer"))
    return fail();

  // One pipeline per blend kind drawn: the device's rasteriser state (solid,
  // no culling, no depth, scissor on), dynamic viewport, scissor and factor.
  VkPipelineShaderStageCreateInfo stages[2] = {};
  stages[0].sType = stages[1].sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
  stages[0].stage = VK_SHADER_STAGE_VERTEX_BIT, stages[0].module = vmod;
  stages[0].pName = p.vs_entry;
  stages[1].stage = VK_SHADER_STAGE_FRAGMENT_BIT, stages[1].module = pmod;
  stages[1].pName = p.ps_entry;
  VkVertexInputBindingDescription vbind = {0, sizeof(HwVtx), VK_VERTEX_INPUT_RATE_VERTEX};
  VkPipelineVertexInputStateCreateInfo vin = vk_info<VkPipelineVertexInputStateCreateInfo>(
      VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO);
  if (p.vertex_input) {
    vin.vertexBindingDescriptionCount = 1;
    vin.pVertexBindingDescriptions = &vbind;
    vin.vertexAttributeDescriptionCount = 7;
    vin.pVertexAttributeDescriptions = kAttributes;
  }
  VkPipelineInputAssemblyStateCreateInfo ia = vk_info<VkPipelineInputAssemblyStateCreateInfo>(
      VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO);
  ia.topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
  VkPipelineViewportStateCreateInfo vps = vk_info<VkPipelineViewportStateCreateInfo>(
      VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO);
  vps.viewportCount = 1;
  vps.scissorCount = 1;
  VkPipelineRasterizationStateCreateInfo rs = vk_info<VkPipelineRasterizationStateCreateInfo>(
      VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO);
  rs.polygonMode = VK_POLYGON_MODE_FILL;
  rs.cullMode = VK_CULL_MODE_NONE;
  rs.frontFace = VK_FRONT_FACE_CLOCKWISE;
  rs.lineWidth = 1.0f;
  VkPipelineMultisampleStateCreateInfo ms = vk_info<VkPipelineMultisampleStateCreateInfo>(
      VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO);
  ms.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;
  VkDynamicState dyn[3] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR,
                           VK_DYNAMIC_STATE_BLEND_CONSTANTS};
  VkPipelineDynamicStateCreateInfo ds = vk_info<VkPipelineDynamicStateCreateInfo>(
      VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO);
  ds.dynamicStateCount = 3;
  ds.pDynamicStates = dyn;
  VkPipeline by_kind[6] = {};
  for (const RigDraw& d : p.draws) {
    if (d.kind < 0 || d.kind > 5) {
      why = "blend kind " + std::to_string(d.kind) + " is not one of the six";
      return false;
    }
    if (by_kind[d.kind]) continue;
    VkPipelineColorBlendAttachmentState blend = blend_of(d.kind);
    VkPipelineColorBlendStateCreateInfo cb = vk_info<VkPipelineColorBlendStateCreateInfo>(
        VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO);
    cb.attachmentCount = 1;
    cb.pAttachments = &blend;
    VkGraphicsPipelineCreateInfo gpi =
        vk_info<VkGraphicsPipelineCreateInfo>(VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO);
    gpi.stageCount = 2;
    gpi.pStages = stages;
    gpi.pVertexInputState = &vin;
    gpi.pInputAssemblyState = &ia;
    gpi.pViewportState = &vps;
    gpi.pRasterizationState = &rs;
    gpi.pMultisampleState = &ms;
    gpi.pColorBlendState = &cb;
    gpi.pDynamicState = &ds;
    gpi.layout = a.pipeline_layout;
    gpi.renderPass = a.pass;
    if (!a.check(
            vkCreateGraphicsPipelines(g.device, VK_NULL_HANDLE, 1, &gpi, nullptr, &by_kind[d.kind]),
            "vkCreateGraphicsPipelines"))
      return fail();
    a.pipelines.push_back(by_kind[d.kind]);
  }

  VkCommandBufferAllocateInfo cai =
      vk_info<VkCommandBufferAllocateInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO);
  cai.commandPool = g.pool;
  cai.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
  cai.commandBufferCount = 1;
  if (!a.check(vkAllocateCommandBuffers(g.device, &cai, &a.cmd), "vkAllocateCommandBuffers"))
    return fail();
  VkFenceCreateInfo fci = vk_info<VkFenceCreateInfo>(VK_STRUCTURE_TYPE_FENCE_CREATE_INFO);
  if (!a.check(vkCreateFence(g.device, &fci, nullptr, &a.fence), "vkCreateFence")) return fail();
  VkCommandBufferBeginInfo cbi =
      vk_info<VkCommandBufferBeginInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO);
  cbi.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
  VkCommandBuffer cmd = a.cmd;
  vkBeginCommandBuffer(cmd, &cbi);
  for (int i = 0; i < 4; ++i) {
    barrier(cmd, tex_img[i], VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0,
            VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT,
            VK_PIPELINE_STAGE_TRANSFER_BIT);
    VkBufferImageCopy c = {};
    c.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    c.imageExtent = {uint32_t(p.textures[i].w), uint32_t(p.textures[i].h), 1};
    vkCmdCopyBufferToImage(cmd, tex_staging[i], tex_img[i], VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1,
                           &c);
    barrier(cmd, tex_img[i], VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
            VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_ACCESS_TRANSFER_WRITE_BIT,
            VK_ACCESS_SHADER_READ_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
            VK_PIPELINE_STAGE_VERTEX_SHADER_BIT | VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT);
  }
  VkClearValue clear;
  for (int c = 0; c < 4; ++c) clear.color.float32[c] = float((p.clear >> (8 * c)) & 255) / 255.0f;
  VkRenderPassBeginInfo rbi =
      vk_info<VkRenderPassBeginInfo>(VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO);
  rbi.renderPass = a.pass;
  rbi.framebuffer = a.framebuffer;
  rbi.renderArea = {{0, 0}, {uint32_t(p.w), uint32_t(p.h)}};
  rbi.clearValueCount = 1;
  rbi.pClearValues = &clear;
  vkCmdBeginRenderPass(cmd, &rbi, VK_SUBPASS_CONTENTS_INLINE);
  // Direct3D's viewport (0, 0, w, h): top row at clip y = +1.
  VkViewport vp = {0, float(p.h), float(p.w), -float(p.h), 0, 1};
  vkCmdSetViewport(cmd, 0, 1, &vp);
  VkRect2D sc = {{0, 0}, {uint32_t(p.w), uint32_t(p.h)}};
  vkCmdSetScissor(cmd, 0, 1, &sc);
  vkCmdBindDescriptorSets(cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, a.pipeline_layout, 0, 1, &set, 0,
                          nullptr);
  if (p.vertex_input) {
    VkDeviceSize off = 0;
    vkCmdBindVertexBuffers(cmd, 0, 1, &vertex_buf, &off);
  }
  uint32_t first = 0;
  for (const RigDraw& d : p.draws) {
    const float f[4] = {d.factor, d.factor, d.factor, d.factor};
    vkCmdSetBlendConstants(cmd, f);
    vkCmdBindPipeline(cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, by_kind[d.kind]);
    const uint32_t n = d.verts.empty() ? 3 : uint32_t(d.verts.size());
    vkCmdDraw(cmd, n, 1, d.verts.empty() ? 0 : first, 0);
    first += uint32_t(d.verts.size());
  }
  vkCmdEndRenderPass(cmd);
  VkBufferImageCopy rc = {};
  rc.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
  rc.imageExtent = {uint32_t(p.w), uint32_t(p.h), 1};
  vkCmdCopyImageToBuffer(cmd, target, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, read_buf, 1, &rc);
  VkMemoryBarrier host = vk_info<VkMemoryBarrier>(VK_STRUCTURE_TYPE_MEMORY_BARRIER);
  host.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
  host.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
  vkCmdPipelineBarrier(cmd, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &host,
                       0, nullptr, 0, nullptr);
  if (!a.check(vkEndCommandBuffer(cmd), "vkEndCommandBuffer")) return fail();
  VkSubmitInfo si = vk_info<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO);
  si.commandBufferCount = 1;
  si.pCommandBuffers = &cmd;
  if (!a.check(vkQueueSubmit(g.queue, 1, &si, a.fence), "vkQueueSubmit")) return fail();
  if (!a.check(vkWaitForFences(g.device, 1, &a.fence, VK_TRUE, 10'000'000'000ull),
               "vkWaitForFences"))
    return fail();
  void* px = nullptr;
  if (!a.check(vkMapMemory(g.device, mr, 0, read_bytes, 0, &px), "vkMapMemory")) return fail();
  out.w = p.w, out.h = p.h;
  out.px.resize(size_t(p.w) * size_t(p.h));
  std::memcpy(out.px.data(), px, read_bytes);
  vkUnmapMemory(g.device, mr);
  return true;
}

const uint32_t kNoTexel = 0;  // a transparent texel for a slot the run leaves empty
const uint8_t kNoCoverage = 0;
const uint16_t kNoWord = 0;

Texture rgba_texture(const RigImage& img) {
  if (img.w <= 0 || img.h <= 0 || img.px.size() != size_t(img.w) * size_t(img.h))
    return {1, 1, VK_FORMAT_R8G8B8A8_UNORM, &kNoTexel, 4};
  return {img.w, img.h, VK_FORMAT_R8G8B8A8_UNORM, img.px.data(), 4};
}

Texture vram_texture(const std::vector<uint16_t>* vram) {
  if (!vram || vram->size() != 1024 * 512) return {1, 1, VK_FORMAT_R16_UINT, &kNoWord, 2};
  return {1024, 512, VK_FORMAT_R16_UINT, vram->data(), 2};
}

}  // namespace

// Mesa's CPU driver keeps some of what its shader compiler and device make
// until the process ends; the sanitizer build's leak check is not about it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvulkan_lvp.so\n"; }

bool rig_available(std::string& why) {
  const Gpu& g = gpu();
  if (!g.ok) why = g.why;
  return g.ok;
}

std::string rig_device_name() { return gpu().name; }

bool rig_draw(const std::string& program, const RigScene& s, RigImage& out, std::string& why) {
  const PresentConsts none = {};
  Pass p = {s.w, s.h, s.clear, &none, s.window, {}, "vs_main", "ps_main", true, s.draws};
  p.textures[0] = vram_texture(s.vram);
  p.textures[1] = rgba_texture(RigImage());
  if (s.font_w > 0 && s.font_h > 0 && s.font.size() == size_t(s.font_w) * size_t(s.font_h))
    p.textures[2] = {s.font_w, s.font_h, VK_FORMAT_R8_UNORM, s.font.data(), 1};
  else
    p.textures[2] = {1, 1, VK_FORMAT_R8_UNORM, &kNoCoverage, 1};
  p.textures[3] = rgba_texture(s.hd);
  for (const RigDraw& d : s.draws)
    if (d.verts.empty() || d.verts.size() % 3) {
      why = "a draw holds no whole triangles";
      return false;
    }
  return run(program, p, out, why);
}

bool rig_picture(const std::string& program, const RigPicture& pic, RigImage& out,
                 std::string& why) {
  const float whole[4] = {0, 0, 1024, 512};
  Pass p = {pic.w, pic.h, 0, &pic.consts, whole, {}, "fs_vs", "fs_ps", false, {RigDraw()}};
  p.textures[0] = vram_texture(pic.vram);
  p.textures[1] = rgba_texture(pic.source);
  p.textures[2] = {1, 1, VK_FORMAT_R8_UNORM, &kNoCoverage, 1};
  p.textures[3] = rgba_texture(RigImage());
  return run(program, p, out, why);
}
