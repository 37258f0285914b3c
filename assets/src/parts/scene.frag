<!-- the night stage seen from the crowd: sky, neon arch, light beams, rig, stage and audience -->
<g id="scene">
  <rect width="800" height="1423" fill="url(#night)"/>
  <!-- include: stars.frag -->
  <!-- warm bloom behind the stage lifts the middle out of the dark -->
  <ellipse cx="400" cy="900" rx="420" ry="300" fill="#8a1f8f" opacity="0.35" filter="url(#haze)"/>
  <ellipse cx="400" cy="1000" rx="300" ry="120" fill="#ff7a2a" opacity="0.28" filter="url(#haze)"/>

  <!-- neon arch framing the stage -->
  <g fill="none" stroke-linecap="round">
    <path d="M90,1000 V760 A310,310 0 0 1 710,760 V1000" stroke="#ff2fc0" stroke-width="16" opacity="0.55" filter="url(#glow-m)"/>
    <path d="M90,1000 V760 A310,310 0 0 1 710,760 V1000" stroke="#ff7ee0" stroke-width="5" opacity="0.8"/>
    <path d="M130,1000 V770 A270,270 0 0 1 670,770 V1000" stroke="#ff9a1f" stroke-width="12" opacity="0.45" filter="url(#glow-m)"/>
    <path d="M130,1000 V770 A270,270 0 0 1 670,770 V1000" stroke="#ffc978" stroke-width="3.5" opacity="0.75"/>
  </g>

  <!-- light beams from the rig down onto the stage -->
  <g filter="url(#soft)">
    <polygon points="100,196 120,196 420,1040 250,1040" fill="url(#beam-m)"/>
    <polygon points="245,196 265,196 260,1040 100,1040" fill="url(#beam-a)"/>
    <polygon points="390,196 410,196 500,1040 300,1040" fill="url(#beam-w)"/>
    <polygon points="535,196 555,196 700,1040 540,1040" fill="url(#beam-a)"/>
    <polygon points="680,196 700,196 550,1040 380,1040" fill="url(#beam-m)"/>
  </g>
  <!-- haze catching the light -->
  <g filter="url(#haze)">
    <ellipse cx="230" cy="560" rx="200" ry="120" fill="#c23bb0" opacity="0.22"/>
    <ellipse cx="590" cy="660" rx="220" ry="130" fill="#ff8a3a" opacity="0.14"/>
    <ellipse cx="400" cy="380" rx="260" ry="110" fill="#6a3ad0" opacity="0.22"/>
  </g>

  <!-- include: truss.frag -->
  <!-- lamp lenses -->
  <g filter="url(#glow-m)">
    <ellipse cx="110" cy="202" rx="26" ry="12" fill="#ff4fd8"/>
    <ellipse cx="255" cy="202" rx="26" ry="12" fill="#ffb23a"/>
    <ellipse cx="400" cy="202" rx="26" ry="12" fill="#ffffff"/>
    <ellipse cx="545" cy="202" rx="26" ry="12" fill="#ffb23a"/>
    <ellipse cx="690" cy="202" rx="26" ry="12" fill="#ff4fd8"/>
  </g>
  <g>
    <ellipse cx="110" cy="200" rx="16" ry="5" fill="#ffd6f6"/>
    <ellipse cx="255" cy="200" rx="16" ry="5" fill="#fff0c8"/>
    <ellipse cx="400" cy="200" rx="16" ry="5" fill="#ffffff"/>
    <ellipse cx="545" cy="200" rx="16" ry="5" fill="#fff0c8"/>
    <ellipse cx="690" cy="200" rx="16" ry="5" fill="#ffd6f6"/>
  </g>

  <!-- stage: deck, front face, neon edge -->
  <path d="M48,1000 H752 L800,1075 H0 Z" fill="#2a1240"/>
  <path d="M48,1000 H752 L800,1075 H0 Z" fill="#ff7ad9" opacity="0.10"/>
  <ellipse cx="400" cy="1035" rx="190" ry="26" fill="#ffe1f4" opacity="0.22" filter="url(#glow-m)"/>
  <rect x="0" y="1075" width="800" height="80" fill="#0c0517"/>
  <rect x="0" y="1073" width="800" height="7" fill="#ff2fc0" filter="url(#glow-m)"/>
  <rect x="0" y="1075" width="800" height="3" fill="#ffb0ec"/>
  <rect x="0" y="1118" width="800" height="4" fill="#ff9a1f" opacity="0.7" filter="url(#glow-s)"/>

  <!-- speaker stacks at the sides, far enough in to stay whole when a 9:21 screen crops the sides -->
  <g fill="#0e0819" stroke="#33254f" stroke-width="2">
    <rect x="104" y="860" width="92" height="140" rx="4"/>
    <rect x="604" y="860" width="92" height="140" rx="4"/>
  </g>
  <g fill="#1b1230" stroke="#3f2e61" stroke-width="2">
    <circle cx="150" cy="900" r="22"/><circle cx="150" cy="960" r="28"/>
    <circle cx="650" cy="900" r="22"/><circle cx="650" cy="960" r="28"/>
  </g>
  <!-- a lone mic stand waiting centre stage -->
  <g stroke="#0a0512" stroke-linecap="round" fill="none">
    <path d="M400,1030 V905" stroke-width="5"/>
    <path d="M400,1030 l-22,14 M400,1030 l22,14 M400,1030 v16" stroke-width="4"/>
    <path d="M400,905 l-6,-14" stroke-width="9"/>
  </g>

  <!-- include: crowd.frag -->
</g>
