<!-- Tavin's body parts for the full-figure pictures. Origin is between the feet on the floor;
     the head centre is at (0,-652). Arms differ per pose, so each picture draws its own. -->
<defs>
  <!-- big curly hair: a ring of curls round a solid crown; it marks the singer in every picture -->
  <g id="hair">
    <ellipse cx="0" cy="-16" rx="50" ry="46"/>
    <circle cx="-47.0" cy="3.8" r="15"/><circle cx="-49.9" cy="-10.1" r="15"/><circle cx="-49.0" cy="-24.3" r="18"/>
    <circle cx="-44.5" cy="-37.7" r="18"/><circle cx="-36.7" cy="-49.4" r="18"/><circle cx="-26.1" cy="-58.4" r="18"/>
    <circle cx="-13.5" cy="-64.1" r="18"/><circle cx="0.0" cy="-66.0" r="18"/><circle cx="13.5" cy="-64.1" r="18"/>
    <circle cx="26.1" cy="-58.4" r="18"/><circle cx="36.7" cy="-49.4" r="18"/><circle cx="44.5" cy="-37.7" r="18"/>
    <circle cx="49.0" cy="-24.3" r="18"/><circle cx="49.9" cy="-10.1" r="15"/><circle cx="47.0" cy="3.8" r="15"/>
  </g>
  <g id="head">
    <ellipse cx="0" cy="4" rx="31" ry="40"/>
    <use href="#hair"/>
    <path d="M-13,30 L-16,66 L16,66 L13,30 Z"/>
  </g>
  <!-- fitted jacket with padded shoulders and a flared hem -->
  <path id="torso" d="M-18,-596 C-42,-592 -70,-590 -82,-574 C-90,-562 -88,-546 -84,-528 L-64,-470
    C-54,-442 -50,-424 -52,-404 C-58,-384 -70,-362 -74,-336 L74,-336 C70,-362 58,-384 52,-404
    C50,-424 54,-442 64,-470 L84,-528 C88,-546 90,-562 82,-574 C70,-590 42,-592 18,-596 Z"/>
  <!-- a left leg hanging from the hip at (0,0), with its boot; mirror it for the right -->
  <g id="leg">
    <path d="M-34,0 C-36,70 -32,130 -25,172 C-28,232 -26,292 -22,330 L16,330 C16,292 15,232 19,172 C28,122 32,62 32,0 Z"/>
    <path d="M-24,322 L18,322 L22,352 L-50,352 Q-52,334 -24,322 Z"/>
  </g>
</defs>
