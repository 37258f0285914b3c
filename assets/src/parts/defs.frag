<!-- filters and paints shared by every picture -->
<defs>
  <filter id="glow-s" x="-100%" y="-100%" width="300%" height="300%"><feGaussianBlur stdDeviation="3"/></filter>
  <filter id="glow-m" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="8"/></filter>
  <filter id="glow-l" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="22"/></filter>
  <filter id="haze" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="55"/></filter>
  <filter id="soft" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="10"/></filter>
  <linearGradient id="night" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#05021a"/>
    <stop offset="0.35" stop-color="#120838"/>
    <stop offset="0.7" stop-color="#2a0d52"/>
    <stop offset="1" stop-color="#14062a"/>
  </linearGradient>
  <linearGradient id="beam-m" gradientUnits="userSpaceOnUse" x1="0" y1="180" x2="0" y2="1060">
    <stop offset="0" stop-color="#ff4fd8" stop-opacity="0.6"/>
    <stop offset="1" stop-color="#ff4fd8" stop-opacity="0.04"/>
  </linearGradient>
  <linearGradient id="beam-a" gradientUnits="userSpaceOnUse" x1="0" y1="180" x2="0" y2="1060">
    <stop offset="0" stop-color="#ffb23a" stop-opacity="0.6"/>
    <stop offset="1" stop-color="#ffb23a" stop-opacity="0.04"/>
  </linearGradient>
  <linearGradient id="beam-w" gradientUnits="userSpaceOnUse" x1="0" y1="180" x2="0" y2="1060">
    <stop offset="0" stop-color="#fff0fa" stop-opacity="0.55"/>
    <stop offset="1" stop-color="#ffd9f2" stop-opacity="0.06"/>
  </linearGradient>
</defs>
