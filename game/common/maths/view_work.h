// The drawing work record at the start of the scratchpad and the view block
// of a camera record: the fields the view set-up writes and the GTE helpers,
// the car-model driver, the renderers and the clip kernels read.
#pragma once

#include <cstdint>

// PolyWork, at guest 0x1F800000 for every 3D pass.
constexpr uint32_t kPolyWork = 0x1F800000;
constexpr uint32_t kPwCamera = 0;       // address of the CameraRecord the view came from
constexpr uint32_t kPwWidth = 4;        // int16 screen width limit
constexpr uint32_t kPwHeight = 6;       // int16 screen height limit
constexpr uint32_t kPwNear = 8;         // int16 near depth limit (read unsigned by the culling)
constexpr uint32_t kPwFar = 10;         // int16 far depth limit
constexpr uint32_t kPwFarColour = 12;   // three int32: far colour red, green, blue (0-255 times 16)
constexpr uint32_t kPwCentreX = 24;     // int32 screen centre x, 16.16
constexpr uint32_t kPwCentreY = 28;     // int32 screen centre y, 16.16
constexpr uint32_t kPwH = 32;           // int16 projection distance
constexpr uint32_t kPwDqa = 34;         // int16 depth-cue coefficient
constexpr uint32_t kPwDqb = 36;         // int32 depth-cue offset
constexpr uint32_t kPwEye = 44;         // three int32: camera position
constexpr uint32_t kPwViewRot = 64;     // 3x3 int16 view rotation (five words)
constexpr uint32_t kPwTrCopy = 84;      // three int32: what GTE control 5-7 hold
constexpr uint32_t kPwRotCopy = 96;     // five words: what GTE control 0-4 hold
constexpr uint32_t kPwHorizClip = 116;  // five words: horizontal clip matrix (GTE form)
constexpr uint32_t kPwVertClip = 136;   // five words: vertical clip matrix (GTE form)

// CameraRecord: the view block (+0 .. +119) and the fields around it that
// the view and orientation set-ups use.
constexpr uint32_t kCamX0 = 0;          // int16 left edge of the view rectangle
constexpr uint32_t kCamY0 = 2;          // int16 top edge
constexpr uint32_t kCamX1 = 4;          // int16 right edge
constexpr uint32_t kCamY1 = 6;          // int16 bottom edge
constexpr uint32_t kCamCx = 8;          // int16 projection centre x
constexpr uint32_t kCamCy = 10;         // int16 projection centre y
constexpr uint32_t kCamH = 12;          // int16 projection distance
constexpr uint32_t kCamMarginX = 14;    // int16 horizontal clip margin (pixels)
constexpr uint32_t kCamMarginY = 16;    // int16 vertical clip margin
constexpr uint32_t kCamWidth = 18;      // int16 x1 - x0
constexpr uint32_t kCamHeight = 20;     // int16 y1 - y0
constexpr uint32_t kCamRatio = 24;      // int32 q = (H << 13) / width, 4.12
constexpr uint32_t kCamRatioSq = 28;    // int32 q * q >> 12
constexpr uint32_t kCamRatioBit = 32;   // int32 index of q's highest set bit
constexpr uint32_t kCamSlopeLeft = 36;  // int16 slopes, 4.12
constexpr uint32_t kCamSlopeTop = 38;
constexpr uint32_t kCamSlopeRight = 40;
constexpr uint32_t kCamSlopeBottom = 42;
constexpr uint32_t kCamCorners =
    44;  // four int16 (x, y): top-left, top-right, bottom-left, bottom-right
constexpr uint32_t kCamHorizonLeft = 60;    // int16 (x, y) horizon point on the left edge
constexpr uint32_t kCamHorizonTop = 64;     // ... on the top edge
constexpr uint32_t kCamHorizonRight = 68;   // ... on the right edge
constexpr uint32_t kCamHorizonBottom = 72;  // ... on the bottom edge
constexpr uint32_t kCamHorizClip = 76;      // 3x3 int16: left normal, right normal, (0, 0, 4096)
constexpr uint32_t kCamVertClip = 96;       // 3x3 int16: top normal, bottom normal, (0, 0, -4096)
constexpr uint32_t kCamNear = 116;          // int16 (H >> 1) + 1
constexpr uint32_t kCamFar = 118;           // int16 0x7FFF
constexpr uint32_t kCamPos = 120;           // three int32 camera position
constexpr uint32_t kCamAngles = 132;        // three int16 angles of the orientation
constexpr uint32_t kCamHeading = kCamAngles + 2;  // uint16 the heading, 4,096 a turn
constexpr uint32_t kCamOrient = 140;        // 3x3 int16 orientation matrix
constexpr uint32_t kCamViewRot = 160;       // 3x3 int16 view matrix (five words)
// The race camera's fields of its set-up, view mode and view tests.
constexpr uint32_t kCamRecordSize = 276;
constexpr uint32_t kCamTarget = 180;        // address of the CarRecord the camera follows
constexpr uint32_t kCamControl = 184;       // address of the ControlRecord of its player
constexpr uint32_t kCamViewMode = 246;      // int16: 0 still, 1 trackside, 2 on-car
constexpr uint32_t kCamOnCarMode = 253;     // signed byte: 0 player's views, 1 start intro, 2 orbit
constexpr uint32_t kCamInCar = 254;         // signed byte: the camera rides in the car
constexpr uint32_t kCamLookBack = 255;      // signed byte: the player looks back
constexpr uint32_t kCamViewChosen = 258;    // int16 view the player chose, 0..2
constexpr uint32_t kCamViewInUse = 260;     // int16 view in use, 0 in-car, 1 and 2 chase
constexpr uint32_t kCamOnCarH = 262;        // int16 projection distance of the on-car views
// The race camera's fields of the per-frame update, the trackside cameras,
// the start intro and the orbit.
constexpr uint32_t kCamViewCopy = 188;      // five words: +160 .. +179 as the update left them (the listener)
constexpr uint32_t kCamPrevPos = 208;       // three int32: the position before this frame's update
constexpr uint32_t kCamMovement = 220;      // three int32: this frame's movement, +120 - +208
constexpr uint32_t kCamDirection = 232;     // three int16: its unit direction, 4.12, all 0 standing
constexpr uint32_t kCamSpeed = 240;         // int32 its length / 16, 0 from kCamSpeedLimit on
constexpr uint32_t kCamSpeedLimit = 11605;  // a jump this large (185,680 units) is no speed
constexpr uint32_t kCamSection = 244;       // int16 the course section the camera is in
constexpr uint32_t kCamFullView = 248;      // int16 replay full-view flag (no split screen, no in-race HUD)
constexpr uint32_t kCamOrbitYaw = 264;      // int16, grows by 16 a frame
constexpr uint32_t kCamOrbitPitch = 266;    // int16
constexpr uint32_t kCamOrbitOffset = 268;   // int32 along the camera's forward axis
constexpr uint32_t kCamOrbitH = 272;        // int32 projection distance

// Placement, 40 bytes: a model's position and rotation.
constexpr uint32_t kPlacementSize = 40;
constexpr uint32_t kPlacementRot = 20;  // 3x3 int16, 4.12, row by row

// SpriteRecord, 48 bytes, of the menu screens.
constexpr uint32_t kSpriteSize = 48;
constexpr uint32_t kSpriteVramX = 16;   // uint16
constexpr uint32_t kSpriteVramY = 18;   // uint16
constexpr uint32_t kSpriteVramW = 20;   // uint16 width rounded down to even
constexpr uint32_t kSpriteVramH = 22;   // uint16
constexpr uint32_t kSpriteModes = 24;   // palette word low, texture-page word high
constexpr uint32_t kSpriteUv = 28;      // two uint16
constexpr uint32_t kSpriteTexW = 32;    // uint16 width in 4-bit texels
constexpr uint32_t kSpriteTexH = 34;    // uint16
constexpr uint32_t kSpriteColour = 36;  // colour word
constexpr uint32_t kSpriteMenuValue = 40;
constexpr uint32_t kSpriteHalfW = 44;  // int16

// LodTable: a model's levels of detail by squared distance.
constexpr uint32_t kLodCount = 0;   // uint16
constexpr uint32_t kLodLevels = 4;  // per level: int32 threshold, then the model address
constexpr uint32_t kLodLevelSize = 8;

// PolyWork: the fields of the model renderers, their subdividers and the
// clip kernels (after the view block above).
constexpr uint32_t kPwDepthShift = 40;      // int16 scale shift s: ordering index = (z << s) >> 13
constexpr uint32_t kPwEyeModel = 56;        // three int16: eye position in model coordinates
// Hand-over to a subdivider or a clip kernel, per polygon.
constexpr uint32_t kPwCmd = 156;            // colour and command word
constexpr uint32_t kPwCmdByte = 159;        // its command byte (shaded kernels)
constexpr uint32_t kPwCmdTri = 160;         // quadrilaterals: the command with bit 27 cleared
constexpr uint32_t kPwPalette = 164;        // uint16 palette field
constexpr uint32_t kPwPage = 166;           // uint16 texture-page field
constexpr uint32_t kPwEntry = 168;          // ordering-table entry of the chain
constexpr uint32_t kPwChainFirst = 172;     // first packet of the chain
constexpr uint32_t kPwChainLast = 176;      // last packet committed
constexpr uint32_t kPwChainEnd = 180;       // write pointer after the chain
// The subdividers' scratch.
constexpr uint32_t kPwSplitArea = 184;      // int32 doubled area from which a piece is split
constexpr uint32_t kPwSplitLimit = 188;     // int16 depth limit
constexpr uint32_t kPwSplitPiece = 196;     // one byte per level: the piece being split
constexpr uint32_t kPwSplitStack = 204;     // corner-slot addresses, 3 or 4 words per level
constexpr uint32_t kPwSplitSlots = 304;     // 16-byte point slots
constexpr uint32_t kPwSplitTriNew = 352;    // triangles: three new slots per level
constexpr uint32_t kPwSplitQuadNew = 368;   // quadrilaterals: five new slots per level
constexpr uint32_t kPwSavedPoint = 332;     // renderer A: screen point of a quadrilateral's i1
// Split point slot, 16 bytes.
constexpr uint32_t kSpOutcode = 0;          // uint16 (renderer B): near, left, right, top, bottom, error
constexpr uint32_t kSpU = 2, kSpV = 3;      // texel bytes
constexpr uint32_t kSpX = 4, kSpY = 6, kSpZ = 8;  // int16 model coordinates
constexpr uint32_t kSpScreen = 12;          // screen point
constexpr uint32_t kSpSize = 16;
// The clip kernels' scratch.
constexpr uint32_t kPwClipCount = 184;      // int16 corner count
constexpr uint32_t kPwClipOr = 186;         // uint16 OR of the input outcodes
constexpr uint32_t kPwClipBudget = 188;     // int16 new corners still allowed on this plane
constexpr uint32_t kPwClipList = 192;       // current corner list
constexpr uint32_t kPwClipOther = 196;      // the other list
constexpr uint32_t kPwClipFree = 200;       // next free corner slot
constexpr uint32_t kPwClipList0 = 204;      // 15 slot addresses
constexpr uint32_t kPwClipList1 = 264;      // 15 slot addresses
constexpr uint32_t kPwClipSlots = 324;      // 14 corner slots of 32 bytes
constexpr uint32_t kPwClipEnd = 772;        // the kernels use nothing from here on
// Clip corner slot, 32 bytes.
constexpr uint32_t kCsPos = 0;              // int16 x, y, z (model space in, view space out)
constexpr uint32_t kCsScreen = 8;           // screen point
constexpr uint32_t kCsU = 12, kCsV = 14;    // uint16 texel coordinate x 128 + 64
constexpr uint32_t kCsColour = 16;          // colour word
constexpr uint32_t kCsDist = 20;            // int16 x 5: near, left, right, top, bottom
constexpr uint32_t kCsOutcode = 30;         // uint16
constexpr uint32_t kCsSize = 32;
// Renderer B keeps a handed-on polygon's corner vectors here across a kernel call.
constexpr uint32_t kPwSavedVectors = 772;   // four 8-byte vectors
// The race's sky and horizon fill (tamain) keep theirs from +772 on.
constexpr uint32_t kPwSkyEntry = 772;       // the sky's ordering-table entry; the fill links one above
constexpr uint32_t kPwSkyVertices = 776;    // the sky's vertex array
constexpr uint32_t kPwSkyPackets = 780;     // where the clip kernels write the sky's replacement packets
constexpr uint32_t kPwHorizon = 784;        // three int16: the view rotation's column 1
// Per part.
constexpr uint32_t kPwUvOffset = 904;       // added to the first uv word of textured primitives
constexpr uint32_t kPwMirror = 908;         // int16 0, or -1 when drawn mirrored
constexpr uint32_t kPwOverlayMask = 912;    // ANDed with a primitive's first word
constexpr uint32_t kPwOverlayModes = 916;   // overlay palette (low half) and page (high half)
constexpr uint32_t kPwOverlayCentre = 920;  // int16 u, v: GTE control 13 and 14
constexpr uint32_t kPwOt = 928;             // ordering table, entry 0
constexpr uint32_t kPwPacket = 932;         // packet write pointer
constexpr uint32_t kPwPart = 936;           // the ModelPart being drawn
constexpr uint32_t kPwVertices = 940;       // vertex table
constexpr uint32_t kPwNormals = 944;        // normal table
constexpr uint32_t kPwOverlayMatrix = 948;  // five words: GTE control 8-12
constexpr uint32_t kPwOverlayTriCmd = 968;  // command word of triangle overlays
constexpr uint32_t kPwOverlayQuadCmd = 972; // command word of quadrilateral overlays
constexpr uint32_t kPwList = 992;           // running primitive-list address

// ModelPart: one level of detail of a model.
constexpr uint32_t kMpVertices = 0;
constexpr uint32_t kMpNormals = 4;
constexpr uint32_t kMpPrims = 8;            // the whole primitive list, kinds in order
constexpr uint32_t kMpCounts = 44;          // eight uint16 counts, FlatTri .. ShadedTexQuad

// PolyWork: the fields of the wheel drawing and the second car pass (the
// model's set-up shares them with the car-model driver).
constexpr uint32_t kPwMatrixShift = 42;     // int16 shift of the pass's matrix
constexpr uint32_t kPwBoxCorners = 184;     // eight 8-byte points: the model's box
constexpr uint32_t kPwWorkMatrix = 248;     // 3x3 int16: the model's rotation, transposed and scaled
constexpr uint32_t kPwOffset = 268;         // three int32: model position minus camera position
constexpr uint32_t kPwOffsetShifted = 280;  // three int16: the same, shifted right by the depth shift
constexpr uint32_t kPwPlacement = 864;      // Placement of the model being drawn
constexpr uint32_t kPwModelRot = kPwPlacement + kPlacementRot;  // 884: its rotation
constexpr uint32_t kPwWheelClut = 936;      // uint16 colour-table id of the wheel quads
constexpr uint32_t kPwWheelPage = 938;      // uint16 texture-page word of the wheel quads
constexpr uint32_t kPwWheel = 940;          // Placement of the wheel: int32 x, y, z ...
constexpr uint32_t kPwWheelRot = kPwWheel + kPlacementRot;  // 960: ... and its rotation
// The car-model driver's own (with the fields above, which it shares).
constexpr uint32_t kPwOverlayShift = 910;   // int16 right shift of the overlay matrix
constexpr uint32_t kPwOverlayDamping = 924; // int16 0 (full overlay) .. 4,096 (none)
constexpr uint32_t kPwViewModel = 948;      // 3x3 int16: view rotation times model rotation (then the overlay matrix)

// PolyWork in the course passes (tamain). From +156 the subdividers' fields
// above serve the course's subdivision too (point records with the z word
// at kSpZ); from +864 each pass keeps its own.
// The section pass (the draw-sections driver, the section renderers, the
// billboards).
constexpr uint32_t kPwPrismCorners = 184;   // the driver's: eight int16 triples 8 bytes apart, a prism's corners
constexpr uint32_t kPwSecMatrix = 864;      // 3x3 int16: the view matrix, columns 2 and 3 exchanged, row 2 negated
constexpr uint32_t kPwEyeHigh = 884;        // three int32: the camera position AND 0xfff00000
constexpr uint32_t kPwEyeLow = 896;         // three int32: the view matrix times the rest >> 8, >> 12
constexpr uint32_t kPwHalfSin = 920;        // int16 sin(camera heading) / 2
constexpr uint32_t kPwHalfCos = 922;        // int16 cos(camera heading) / 2
constexpr uint32_t kPwSecPass = 924;        // 0 main view, else the mirror
constexpr uint32_t kPwSecSection = 928;     // the CourseSection being drawn
constexpr uint32_t kPwSecModel = 932;       // its PolygonModel
constexpr uint32_t kPwSecVertices = 936;    // the model's vertex pool
constexpr uint32_t kPwSecCue = 940;         // depth-cue factors, uint16 per depth
constexpr uint32_t kPwSecTextures = 944;    // the TextureDescriptors
constexpr uint32_t kPwSecOt = 948;          // ordering table + 64 (entry 16)
constexpr uint32_t kPwSecPacket = 952;      // primitive write pointer
constexpr uint32_t kPwSecRecord = 956;      // polygon record being drawn
// Where a section renderer parks its loop across a subdivision.
constexpr uint32_t kPwSecNextCorners = 960; // three words: the next record's corners
constexpr uint32_t kPwSecNextWord = 976;    // the next record's word 0
constexpr uint32_t kPwSecLeft = 984;        // records left in the list
constexpr uint32_t kPwBillboardCorners = 184;  // four int16 triples, 8 bytes apart
// The course-object pass.
constexpr uint32_t kPwObjModel = 912;       // the object's PolygonModel
constexpr uint32_t kPwObjVertices = 916;    // its vertex array
constexpr uint32_t kPwObjCue = 920;         // depth-cue factors
constexpr uint32_t kPwObjOt = 924;          // ordering table, entry 0
constexpr uint32_t kPwObjPacket = 928;      // primitive write pointer
constexpr uint32_t kPwObjRecord = 932;      // polygon record being drawn
constexpr uint32_t kPwObjNextCorners = 936; // parked by the clipping renderer: the next record's corners
constexpr uint32_t kPwObjNextWord = 952;    // parked: the next record's word 0
constexpr uint32_t kPwObjLeft = 960;        // parked: records left (the inside renderer: textured triangles')

// The course objects' driver, the section transform, and the glows and lamp
// flares both passes draw as six-pointed stars. Where the two passes read an
// offset apart: +40 is the sections' 5 - k (view z shifted right by it is
// the ordering index) and the objects' depth shift t (kPwDepthShift, z
// shifted left); +864 the sections' adapted matrix (kPwSecMatrix) and the
// objects' glow size exponent; +920 the sections' half sine (kPwHalfSin)
// and the objects' depth-cue table (kPwObjCue).
constexpr uint32_t kPwSecZShift = 40;       // int16 sections: 5 - k
constexpr uint32_t kPwSecScale = 42;        // int16 sections: the scale shift k
// The course-object driver, per placement.
constexpr uint32_t kPwObjOffset = 248;      // three int32: position minus camera
constexpr uint32_t kPwObjOffsetShifted = 260;  // three int16: the same >> t
constexpr uint32_t kPwObjInverse = 268;     // 3x3 int16: the object matrix transposed, times -S
constexpr uint32_t kPwObjGlowShift = 864;   // int16 20 - u, read unsigned by the glows
constexpr uint32_t kPwObjHalfSin = 866;     // int16 sin(camera yaw) / 2
constexpr uint32_t kPwObjHalfCos = 868;     // int16 cos(camera yaw) / 2
constexpr uint32_t kPwObjPosition = 872;    // three int32: the placement's position
constexpr uint32_t kPwObjMatrix = 892;      // 3x3 int16: its rotation, rows scaled
// A star's work space (glows and lamp flares).
constexpr uint32_t kPwStarCentre = 184;     // screen point of the light
constexpr uint32_t kPwStarTurn = 188;       // five words: rotation rows (c, -s, 0), (s, c, 0)
constexpr uint32_t kPwStarSavedH = 208;     // the GTE's H, OFX, OFY, translation and
constexpr uint32_t kPwStarSavedOfx = 212;   //   rotation as the pass had them
constexpr uint32_t kPwStarSavedOfy = 216;
constexpr uint32_t kPwStarSavedTr = 220;    // three words
constexpr uint32_t kPwStarSavedRot = 232;   // five words
constexpr uint32_t kPwStarOuter = 252;      // six int16 (x, y): the spikes' points
constexpr uint32_t kPwStarInner = 276;      // six int16 (x, y): the small hexagon
